#pragma once
// A world with a small animation content: a three-bone skeleton, a few clips and one
// controller, and a listener for clip events.
#include <string>
#include <utility>
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"

namespace animation_test {

// Bones: Hip (drives "Hip"), Hand (drives "RightHand"), Foot (drives nothing).
// Clips: "still" (no keys), "wave" (the hand up by 1 and turned 90 degrees at half time),
// "beat" (events A at 0, B at 0.25, C at 0.5, length 1), "boom" (Boom at 0.25, C at 0.5).
// States: Idle; FlagOn, ModeThree, Fast, Slow (each entered from Idle by one condition and
// left when it fails); Once (0.5 s, from Idle at Mode 7, back by exit time 1, behaviour
// "ClearMode"); Waving (the wave clip, at Mode 4, behaviours "CountExit", "Missing");
// Beating (beat over 0.5 s, loops, at Mode 5); Racing (beat over 0.1 s, loops, at Mode 6);
// Booming (boom over 0.5 s, at Mode 8); Gone (from any state while Dead).
extern const char* const kSkeleton;
extern const char* const kClips;
extern const char* const kController;

using Calls = std::vector<std::pair<std::string, uint64_t>>;

// Records the clip events it receives, by name, with the world frame, into a list that
// outlives it.
class Listener : public engine::Component {
 public:
  explicit Listener(Calls& calls) : calls_(calls) {}
  bool deactivateOnB = false;
  void A() { Record("A"); }
  void B();
  void C() { Record("C"); }
  void Boom();
  const engine::MethodTable& Methods() const override;

 private:
  void Record(const char* name) { calls_.emplace_back(name, world().FrameCount()); }
  Calls& calls_;
};

struct Scene {
  Scene();
  // Runs frames of exactly dt (a binary fraction keeps the clock exact).
  void Frames(int n, double dt = 0.125);
  std::vector<std::string> CallNames() const;

  engine::World world{"animation"};
  engine::World::Scope scope{world};
  std::vector<std::string> warnings, errors;
  animation::Library& library = animation::LibraryOf(world);
  bool loaded = false;
  std::shared_ptr<const animation::Controller> controller;
  Calls calls;
  engine::GameObject& model = world.CreateObject("Model");
  animation::Animator& animator = model.AddComponent<animation::Animator>();
  Listener& listener = model.AddComponent<Listener>(calls);
  int exits = 0;  // calls of CountExit
};

}  // namespace animation_test
