// The cost of the avatars' animators: 20 of them (a full room) stepping their state machines,
// clip events and poses onto the look's five attach points, frame after frame.
#include <benchmark/benchmark.h>

#include "platform/animation.h"
#include "platform/engine.h"

namespace {

// Builds one world of avatars, each an Animator with a Rig, a Sounds component and five named
// points under an armature, then times one world step per iteration. Before each step the loop
// writes the animator parameters, so the state machines keep getting reasons to change state. The
// loop only ever raises Jump and Hit; the Reset behaviours registered under the two exit names
// lower them again when a state is left. Sounds binds five method names to one counter, so a call
// by name costs little beyond the dispatch.
struct Sounds : engine::Component {
  int calls = 0;
  void Sound() { ++calls; }
  const engine::MethodTable& Methods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<Sounds>()
                                                 .Add("Foot", &Sounds::Sound)
                                                 .Add("Jumpsound", &Sounds::Sound)
                                                 .Add("Laddersound", &Sounds::Sound)
                                                 .Add("Healsound", &Sounds::Sound)
                                                 .Add("Heal2sound", &Sounds::Sound);
    return table;
  }
};

struct Reset : animation::StateBehaviour {
  explicit Reset(const char* name) : flag(name) {}
  void OnStateExit(animation::Animator& animator) override { animator.SetBool(flag, false); }
  // Kept as a bare pointer, so the text must outlive the behaviour; the string literals passed
  // below do.
  const char* flag;
};

void BM_AnimatorsStepping(benchmark::State& state) {
  engine::World world;
  engine::World::Scope scope(world);
  animation::Library& library = animation::LibraryOf(world);
  library.RegisterBehaviour("Ani_JumpExit", [] { return std::make_unique<Reset>("Jump"); });
  library.RegisterBehaviour("Ani_HitExit", [] { return std::make_unique<Reset>("Hit"); });
  auto controller = library.FindController("Human");
  if (!controller) {
    state.SkipWithError("no Human controller in the assets");
    return;
  }
  std::vector<animation::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& avatar = world.CreateObject("Player");
    engine::GameObject& armature = world.CreateObject("Armature", &avatar);
    for (const char* point : {"Head", "Spine", "Hip", "LeftHand", "RightHand"}) world.CreateObject(point, &armature);
    avatar.AddComponent<Sounds>();
    auto& animator = avatar.AddComponent<animation::Animator>();
    animator.rig = &avatar.AddComponent<animation::Rig>();
    animator.SetController(controller);
    animators.push_back(&animator);
  }
  uint64_t frame = 0;
  for (auto _ : state) {
    // Every avatar changes what it does now and then, as players do.
    for (size_t i = 0; i < animators.size(); ++i) {
      // Spreads the avatars over a 240-frame cycle, 7 frames apart, so that they do not all switch
      // at once. At frame 10 avatar 0 is at phase 10 and avatar 19 at (10 + 133) % 240 = 143. With
      // 20 avatars no two share a phase.
      uint64_t phase = (frame + i * 7) % 240;
      animators[i]->SetFloat("Speed", phase < 150 ? 1.f : 0.f);
      if (phase == 60) animators[i]->SetBool("Jump", true);
      if (phase == 200) animators[i]->SetBool("Hit", true);
      animators[i]->SetInteger("MotionType", phase >= 100 && phase < 130 ? 1 : 0);
    }
    world.Step(engine::World::kHeadlessFrame);
    ++frame;
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimatorsStepping)->Arg(20);

}  // namespace
