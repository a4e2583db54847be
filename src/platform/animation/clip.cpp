// Clips: reading them and sampling a pose at a point in time.
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/animation/content_reader.h"
#include "platform/animation/parse.h"

namespace animation {
namespace {

// Spherical interpolation along the shorter arc; nearly equal rotations are blended linearly,
// where the arc's sine would be too small to divide by.
engine::Quat Slerp(engine::Quat a, engine::Quat b, float t) {
  float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // A quaternion and its negation are the same rotation; flipping one makes the dot product
  // positive and picks the shorter way round.
  if (dot < 0) b = {-b.w, -b.x, -b.y, -b.z}, dot = -dot;
  float wa = 1 - t, wb = t;
  if (dot < 0.9995f) {
    float angle = std::acos(dot);
    float s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  engine::Quat q{wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
  // The linear blend comes out slightly shorter than a unit quaternion, so the result is scaled
  // back to length 1.
  float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return {q.w / len, q.x / len, q.y / len, q.z / len};
}

// Times outside the keys hold the first or last pose. With keys at 0, 1 and 3, time 1.5 lies
// between the last two and gives t = 0.25. The list must not be empty, and its times must rise
// strictly or the divisor could be 0; `AddKey` sees to both.
BonePose Interpolate(const std::vector<Key>& keys, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  if (after == keys.begin()) return keys.front().pose;
  if (after == keys.end()) return keys.back().pose;
  const Key& a = *(after - 1);
  const Key& b = *after;
  float t = (time - a.time) / (b.time - a.time);
  return {engine::Vec3::Lerp(a.pose.position, b.pose.position, t), Slerp(a.pose.rotation, b.pose.rotation, t)};
}

// Reads the statements of one clip block into `clip`.
struct ClipReader {
  const Skeleton& skeleton;
  std::vector<std::shared_ptr<Clip>>& out;
  // Null between blocks. A clip reaches `out` at its `end`, so a half-read one is not handed on.
  std::shared_ptr<Clip> open;

  // An empty string means accepted; other text is the reason for the refusal. `clip` is handled
  // ahead of the check for an open block because it is the statement that opens one.
  std::string Read(const std::string& word, std::istringstream& in) {
    if (word == "clip") return Begin(in);
    if (!open) return "a " + word + " outside a clip";
    if (word == "key") return AddKey(in);
    if (word == "event") return AddEvent(in);
    if (word == "end") return content::NothingLeft(in) ? Finish() : "unreadable";
    return "unknown statement " + word;
  }

  std::string Begin(std::istringstream& in) {
    if (open) return "a clip inside clip " + open->name;
    auto clip = std::make_shared<Clip>();
    if (!(in >> clip->name) || !content::Number(in, "length", clip->length) || !content::NothingLeft(in))
      return "unreadable";
    // The animator divides by the clip's length to place events, so it must stay clear of 0.
    if (clip->length < 0.01f) return "a clip shorter than 0.01 s";
    for (auto& c : out)
      if (c->name == clip->name) return "a second clip " + clip->name;
    open = clip;
    return {};
  }

  // Adds a key to its bone's track, making the track at the first key. Keys of different bones may
  // be interleaved in the file, but each bone's own must rise in time: after a key at 0.5, another
  // at 0.5 is refused.
  std::string AddKey(std::istringstream& in) {
    std::string bone;
    Key key;
    engine::Vec3 euler;
    if (!(in >> bone >> key.time) || !content::Vector(in, "pos", key.pose.position) ||
        !content::Vector(in, "rot", euler) || !content::NothingLeft(in))
      return "unreadable";
    int index = skeleton.Find(bone);
    if (index < 0) return "no bone " + bone + " in the skeleton";
    // Written as a negated range so that a NaN, for which both comparisons are false, would be
    // refused too.
    if (!(key.time >= 0 && key.time <= open->length)) return "a key outside the clip's length";
    key.pose.rotation = engine::Quat::Euler(euler);
    auto track = std::find_if(open->tracks.begin(), open->tracks.end(), [&](auto& t) { return t.bone == index; });
    // A track is created just before its first key; a key refused by the next check ends the whole
    // parse, so no empty track gets out.
    if (track == open->tracks.end()) track = open->tracks.insert(open->tracks.end(), Clip::Track{index, {}});
    if (!track->keys.empty() && key.time <= track->keys.back().time) return "keys of " + bone + " out of time order";
    track->keys.push_back(key);
    return {};
  }

  // Unlike keys, events may come in any order, since `Finish` sorts them.
  std::string AddEvent(std::istringstream& in) {
    Clip::Event event;
    if (!(in >> event.time >> event.method) || !content::NothingLeft(in)) return "unreadable";
    if (!(event.time >= 0 && event.time <= open->length)) return "an event outside the clip's length";
    open->events.push_back(std::move(event));
    return {};
  }

  std::string Finish() {
    // Stable, so events at the same time keep their file order, which is the order `FireEvents`
    // calls them in.
    std::stable_sort(open->events.begin(), open->events.end(),
                     [](const Clip::Event& a, const Clip::Event& b) { return a.time < b.time; });
    out.push_back(std::move(open));
    open.reset();
    return {};
  }
};

}  // namespace

// Every bone is first set to its rest position with no rotation, then the tracks overwrite theirs.
// Bones without a track thus do not keep values from the previous sample in the reused `out`.
void Clip::Sample(float time, const Skeleton& skeleton, Pose& out) const {
  out.resize(skeleton.bones.size());
  for (size_t i = 0; i < skeleton.bones.size(); ++i) out[i] = {skeleton.bones[i].rest, engine::Quat::Identity()};
  for (const Track& track : tracks) out[track.bone] = Interpolate(track.keys, time);
}

// All or nothing: one refused line gives nullopt, even if earlier clips were complete.
std::optional<std::vector<std::shared_ptr<Clip>>> ParseClips(std::string_view text, const Skeleton& skeleton) {
  std::vector<std::shared_ptr<Clip>> clips;
  ClipReader reader{skeleton, clips, nullptr};
  if (!content::ReadStatements(text, "clips",
                               [&](const std::string& w, std::istringstream& in) { return reader.Read(w, in); }))
    return std::nullopt;
  if (reader.open) return content::Refuse("clips", 0, "clip " + reader.open->name + " has no end"), std::nullopt;
  return clips;
}

}  // namespace animation
