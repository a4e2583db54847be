// The animation content files (assets/animation: the skeleton, the clips, the controllers)
// as the animation library reads them. The first byte picks the file; the others are the
// committed ones. A controller that is read drives an animator for a second of frames,
// its parameters changed on the way, without fault.
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "platform/animation.h"
#include "platform/animation/parse.h"

namespace {

struct Committed : fuzzing::QuietWorld {
  std::shared_ptr<animation::Skeleton> skeleton = animation::ParseSkeleton(Text("animation/skeleton"));
  std::vector<std::shared_ptr<animation::Clip>> clips;
  Committed() {
    fuzzing::Check(skeleton != nullptr, "the committed skeleton reads");
    auto read = animation::ParseClips(Text("animation/clips"), *skeleton);
    fuzzing::Check(read.has_value(), "the committed clips read");
    clips = std::move(*read);
  }
  std::string Text(const char* path) {
    auto bytes = world.LoadBytes(path);
    fuzzing::Check(bytes.has_value(), "the committed animation content is there");
    return std::string(bytes->begin(), bytes->end());
  }
  std::shared_ptr<const animation::Clip> Clip(const std::string& name) const {
    for (auto& clip : clips)
      if (clip->name == name) return clip;
    return nullptr;
  }
};

void Animate(engine::World& world, std::shared_ptr<animation::Controller> controller,
             std::shared_ptr<const animation::Skeleton> skeleton) {
  controller->skeleton = std::move(skeleton);
  engine::GameObject& avatar = world.CreateObject("Player");
  auto& animator = avatar.AddComponent<animation::Animator>();
  animator.rig = &avatar.AddComponent<animation::Rig>();
  animator.SetController(controller);
  for (int frame = 0; frame < 60; ++frame) {
    for (auto& p : controller->parameters) {
      animator.SetBool(p.name, frame % 7 == 0);
      animator.SetInteger(p.name, frame % 3 - 1);
      animator.SetFloat(p.name, frame % 2 ? 1.f : 0.f);
    }
    world.Step(engine::World::kHeadlessFrame);
  }
  engine::Destroy(&avatar);
  world.Step(engine::World::kHeadlessFrame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Committed committed;
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      if (auto skeleton = animation::ParseSkeleton(text))
        (void)animation::ParseClips(committed.Text("animation/clips"), *skeleton);
      break;
    case 1:
      (void)animation::ParseClips(text, *committed.skeleton);
      break;
    default:
      if (auto controller =
              animation::ParseController("Fuzz", text, [](const std::string& name) { return committed.Clip(name); }))
        Animate(committed.world, controller, committed.skeleton);
      break;
  }
  return 0;
}
