/*
 * Builds the world the animation tests run in: the skeleton, clips and controller are plain text,
 * which the constructor has the library parse before the controller goes to the animator. A test
 * then sets parameters and steps frames; clip events call the listener by method name, and it
 * appends them with their frame to the scene's shared call list. Log lines are collected from
 * before the first text is read, so the errors of a failed load show up in the scene.
 */
#include "animation_scene.h"

namespace animation_test {

const char* const kSkeleton = R"(# test skeleton
bone Hip at 0 1 0 attach Hip
bone Hand at 0.5 1 0 attach RightHand
bone Foot at 0 0 0
)";

// beat lists its events out of time order, yet the tests expect A, B, C, so the order of the lines
// must not decide the order of firing.
const char* const kClips = R"(clip still length 1
end
clip wave length 1
key Hand 0 pos 0.5 1 0 rot 0 0 0
key Hand 0.5 pos 0.5 2 0 rot 0 90 0
key Hand 1 pos 0.5 1 0 rot 0 0 0
end
clip beat length 1
event 0.5 C
event 0 A
event 0.25 B
end
clip boom length 1
event 0.25 Boom
event 0.5 C
end
)";

const char* const kController = R"(param bool Flag 0
param int Mode 0
param float Speed 0.5
param bool Dead 0
state Idle clip still length 1 loop 1
state FlagOn clip still length 1 loop 1
state ModeThree clip still length 1 loop 1
state Fast clip still length 1 loop 1
state Slow clip still length 1 loop 1
state Once clip still length 0.5 loop 0 behaviour ClearMode
state Waving clip wave length 1 loop 1 behaviour CountExit behaviour Missing
state Beating clip beat length 0.5 loop 1
state Racing clip beat length 0.1 loop 1
state Booming clip boom length 0.5 loop 0
state Gone clip still length 1 loop 0
transition any Gone when Dead true
transition Gone Idle when Dead false
transition Idle FlagOn when Flag true
transition FlagOn Idle when Flag false
transition Idle ModeThree when Mode equals 3
transition ModeThree Idle when Mode notequals 3
transition Idle Fast when Speed greater 1
transition Fast Idle when Speed less 1
transition Idle Slow when Speed less 0.1
transition Slow Idle when Speed greater 0.1
transition Idle Once when Mode equals 7
transition Once Idle exit 1
transition Idle Waving when Mode equals 4
transition Waving Idle when Mode equals 0
transition Idle Beating when Mode equals 5
transition Idle Racing when Mode equals 6
transition Idle Booming when Mode equals 8
start Idle
)";

namespace {

// Lowers Mode when its state is left; with Mode still at 7, Idle would go straight back into Once.
class ClearMode : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetInteger("Mode", 0); }
};

class CountExit : public animation::StateBehaviour {
 public:
  explicit CountExit(int& count) : count_(count) {}
  void OnStateExit(animation::Animator&) override { ++count_; }

 private:
  int& count_;
};

}  // namespace

void Listener::B() {
  Record("B");
  if (deactivateOnB) gameObject().SetActive(false);
}

// The object goes at the end of the frame, so a later event of the same frame is still recorded
// after Boom.
void Listener::Boom() {
  Record("Boom");
  engine::Destroy(&gameObject());
}

const engine::MethodTable& Listener::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Listener>()
                                               .Add("A", &Listener::A)
                                               .Add("B", &Listener::B)
                                               .Add("C", &Listener::C)
                                               .Add("Boom", &Listener::Boom);
  return table;
}

Scene::Scene() {
  world.SetLogSink([this](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Warning) warnings.push_back(line);
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  library.RegisterBehaviour<ClearMode>("ClearMode");
  library.RegisterBehaviour("CountExit", [this] { return std::make_unique<CountExit>(exits); });
  // The order matters: clip keys name bones and controller states name clips. The chain stops at
  // the first text refused.
  loaded = library.LoadSkeleton(kSkeleton) && library.LoadClips(kClips) && library.LoadController("Test", kController);
  controller = library.FindController("Test");
  animator.SetController(controller);
}

void Scene::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) world.Step(dt);
}

std::vector<std::string> Scene::CallNames() const {
  std::vector<std::string> names;
  for (auto& [name, frame] : calls) names.push_back(name);
  return names;
}

}  // namespace animation_test
