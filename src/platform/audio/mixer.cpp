/*
 * Finds and keeps clips by path, and tracks which sources of a world are playing. Starting a
 * source stops it first, records the play, lists it as active and hands it to the backend. At the
 * end of each frame the active list is pruned by the world's clock and the backend gets the
 * sources still playing, with their current volume and pan.
 */
#include <algorithm>

#include "platform/audio.h"

namespace audio {
namespace {

// Clip paths come from code and scene data, but never leave the sound folder.
bool SafeClipPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // The <= lets a trailing slash yield a last empty part: "a/" gives "a", then "", and is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

Mixer::Mixer(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  // The other methods use backend_ without checking it, so a null one is replaced here.
  if (!backend_) backend_ = std::make_unique<HeadlessBackend>();
}

ClipRef Mixer::LoadClip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  ClipRef clip;
  if (SafeClipPath(path)) {
    engine::World* world = engine::World::CurrentOrNull();
    // Without a current world, or when the bytes do not decode, the clip counts as missing.
    if (auto bytes = world ? world->LoadBytes("sounds/" + path + ".wav") : std::nullopt) clip = DecodeWav(path, *bytes);
  }
  if (!clip) {
    if (missingLogged_.insert(path).second) engine::LogWarning("audio: no clip \"", path, "\"");
    return nullptr;
  }
  // Only clips that were found are kept, so a missing path is looked up again on every call.
  clips_[path] = clip;
  return clip;
}

void Mixer::RegisterClip(ClipRef clip) {
  if (!clip) return;
  // Lets a later miss on this path be logged again.
  missingLogged_.erase(clip->path);
  clips_[clip->path] = std::move(clip);
}

void Mixer::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  backend_->SetPaused(paused);
}

void Mixer::Play(Source& source) {
  Stop(source);              // a play always starts over
  if (!source.clip) return;  // nothing to play: silent
  source.playing_ = source.clip;
  source.startedAt_ = source.world().Time();
  Heard heard = HeardFrom(source);
  // At 4096 records the oldest 2048 go at once, so the costly erase at the front is rare.
  if (plays_.size() >= kMaxPlayRecords) plays_.erase(plays_.begin(), plays_.begin() + kMaxPlayRecords / 2);
  plays_.push_back({source.clip->path, source.volume, heard.volume, heard.pan, engine::Ref<Source>(source),
                    source.gameObject().Path(), source.startedAt_});
  active_.emplace_back(source);
  backend_->Play(source, *source.clip, heard);
}

void Mixer::Stop(Source& source) {
  if (!source.playing_) return;
  source.playing_.reset();
  Forget(source);
  backend_->Stop(source);
}

void Mixer::Forget(const Source& source) {
  // Also drops references whose source is gone.
  std::erase_if(active_, [&](const engine::Ref<Source>& s) { return !s || s.Get() == &source; });
}

// A clip that ran out leaves active_ without a backend Stop; the backend learns of it by its
// absence from the list passed to Update.
void Mixer::OnFrameEnd(engine::World&) {
  std::vector<Playing> playing;
  for (auto& ref : active_)
    if (ref && ref->IsPlaying()) playing.push_back({ref.Get(), HeardFrom(*ref)});
  std::erase_if(active_, [](const engine::Ref<Source>& s) { return !s || !s->IsPlaying(); });
  backend_->Update(playing);
}

Mixer& MixerOf(engine::World& world) {
  if (auto* mixer = world.GetService<Mixer>()) return *mixer;
  return world.AddService<Mixer>();
}

}  // namespace audio
