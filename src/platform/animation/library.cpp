// The animation content of one world and the game's state behaviours.
#include <algorithm>
#include <cctype>

#include "platform/animation.h"
#include "platform/animation/parse.h"

namespace animation {
namespace {

// The name becomes part of an asset path, so slashes and dots are kept out. The characters are
// taken as unsigned because `isalnum` is undefined for negative values.
bool PlainName(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; });
}

}  // namespace

// Marked as tried even when the text is refused, so `GetSkeleton` does not go to the assets
// afterwards. A refused text leaves an earlier skeleton in place.
bool Library::LoadSkeleton(std::string_view text) {
  skeletonTried_ = true;
  auto skeleton = ParseSkeleton(text);
  if (!skeleton) return false;
  skeleton_ = std::move(skeleton);
  return true;
}

// Needs the skeleton first, because keys store bone indices.
bool Library::LoadClips(std::string_view text) {
  clipsTried_ = true;
  auto skeleton = GetSkeleton();
  if (!skeleton) return false;
  auto clips = ParseClips(text, *skeleton);
  if (!clips) return false;
  // Replaces a clip of the same name; controllers read earlier go on sharing the old one.
  for (auto& clip : *clips) clips_[clip->name] = std::move(clip);
  return true;
}

// States find their clips through `FindClip`, which may load the clip file on the way. The
// controller is stored after its skeleton is set, so the map holds no controller without one.
bool Library::LoadController(const std::string& name, std::string_view text) {
  controllersTried_.insert(name);
  auto skeleton = GetSkeleton();
  if (!skeleton) return false;
  auto controller = ParseController(name, text, [this](const std::string& clip) { return FindClip(clip); });
  if (!controller) return false;
  controller->skeleton = skeleton;
  controllers_[name] = std::move(controller);
  return true;
}

// Loads at first use. The flag is set before the attempt, so a missing or refused file is logged
// once and not read again on later calls.
std::shared_ptr<const Skeleton> Library::GetSkeleton() {
  if (!skeleton_ && !skeletonTried_) {
    skeletonTried_ = true;
    if (auto text = world_->LoadBytes("animation/skeleton"))
      LoadSkeleton(*text);
    else
      engine::LogError("animation: no skeleton \"animation/skeleton\" in the assets");
  }
  return skeleton_;
}

// The clip file is read only while no clips are there and none were tried; after that an unknown
// name simply gives null.
std::shared_ptr<const Clip> Library::FindClip(const std::string& name) {
  if (clips_.empty() && !clipsTried_) {
    clipsTried_ = true;
    if (auto text = world_->LoadBytes("animation/clips"))
      LoadClips(*text);
    else
      engine::LogError("animation: no clips \"animation/clips\" in the assets");
  }
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const Controller> Library::FindController(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  // Comes after the lookup, so a controller given straight to `LoadController` is found even if
  // its name is not plain. A name that failed before is not tried again.
  if (!PlainName(name) || controllersTried_.count(name)) return nullptr;
  controllersTried_.insert(name);
  if (auto text = world_->LoadBytes("animation/" + name))
    LoadController(name, *text);
  else
    engine::LogError("animation: no controller \"animation/", name, "\" in the assets");
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

// Registering a name again replaces its factory; behaviours already made stay as they are.
void Library::RegisterBehaviour(const std::string& name, BehaviourFactory factory) {
  behaviours_[name] = std::move(factory);
}

// Calls the factory anew each time, so animators do not share an instance from here. Null for an
// unknown name, which `Animator::Leave` turns into a warning.
std::unique_ptr<StateBehaviour> Library::MakeBehaviour(const std::string& name) const {
  auto it = behaviours_.find(name);
  return it == behaviours_.end() ? nullptr : it->second();
}

// Made at the first request and then found as the world's service, so callers need no setup step.
Library& LibraryOf(engine::World& world) {
  if (auto* library = world.GetService<Library>()) return *library;
  return world.AddService<Library>(world);
}

}  // namespace animation
