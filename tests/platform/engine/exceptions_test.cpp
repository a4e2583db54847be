// An exception thrown anywhere in game code is logged, and the frame and the world go on:
// later frames run to their end, new objects wake, prefabs build.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// Not every throw is a std::exception.
enum class Kind { Standard, Other };

// The int isn't derived from std::exception, so only a handler that catches everything stops it.
[[noreturn]] void Throw(Kind kind) {
  if (kind == Kind::Standard) throw std::runtime_error("thrown by game code");
  throw 42;
}

// The two counts tell different things: `awakes` whether an object was woken, and how often,
// `lateUpdates` how many frames got as far as that late stage.
struct Counter : Component {
  int awakes = 0;
  int lateUpdates = 0;
  void Awake() override { ++awakes; }
  void LateUpdate() override { ++lateUpdates; }
};

struct Throwing : Component {
  Kind kind = Kind::Standard;
  // The component throws only if a handler is set and returns true. Both start empty, so adding
  // the component goes through quietly and a case arms the throw later.
  std::function<bool()> onEnable, onDisable;
  void OnEnable() override {
    if (onEnable && onEnable()) Throw(kind);
  }
  void OnDisable() override {
    if (onDisable && onDisable()) Throw(kind);
  }
  void Fail() { Throw(kind); }
  const MethodTable& Methods() const override {
    // The table is built once for the type and shared by its objects. It ties the string "Fail" to
    // the method, which is how the TimedCall case names it.
    static const MethodTable t = MethodTable::Of<Throwing>().Add("Fail", &Throwing::Fail);
    return t;
  }
};

// It throws from one of its two hooks, chosen by `inFrame`, and does so each time that hook is
// called, not just once.
struct ThrowingService : Service {
  Kind kind;
  bool inFrame;
  ThrowingService(Kind k, bool frame) : kind(k), inFrame(frame) {}
  void OnFrameBegin(World&) override {
    if (inFrame) Throw(kind);
  }
  void OnPhysicsStep(World&) override {
    if (!inFrame) Throw(kind);
  }
};

Routine FailingStep(Kind kind) {
  // The wait moves the throw out of StartRoutine and into a later frame, where the world resumes
  // the routine.
  co_await NextFrame();
  Throw(kind);
}

Routine FailingCondition(Kind kind) {
  // The return type has to be written out: the body returns nothing, so it would be deduced as
  // void and couldn't serve as a condition.
  auto condition = [kind]() -> bool { Throw(kind); };
  co_await WaitUntil(condition);
}

struct Case {
  const char* name;
  Kind kind;
  std::function<void(World&)> trigger;  // sets up or does the throwing thing; the frames follow
};

Throwing& MakeThrowing(World& w, Kind kind) {
  auto& t = w.CreateObject("thrower").AddComponent<Throwing>();
  t.kind = kind;
  return t;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Each of the eleven triggers is built for both kinds of exception, which makes 22 cases.
  for (Kind kind : {Kind::Standard, Kind::Other}) {
    cases.push_back({"PrefabBuilder", kind, [kind](World& w) {
                       w.RegisterPrefab("Bad", [kind](GameObject& root) {
                         // The component is added before the throw, so the builder leaves a
                         // half-built object behind and not an empty one.
                         root.AddComponent<Counter>();
                         Throw(kind);
                       });
                       w.Instantiate(*w.LoadPrefab("Bad"));
                     }});
    cases.push_back({"PrefabRead", kind, [kind](World& w) {
                       w.RegisterPrefab("Bad", [kind](GameObject&) { Throw(kind); });
                       w.LoadPrefab("Bad")->Read();
                     }});
    cases.push_back({"SceneBuilder", kind, [kind](World& w) {
                       w.RegisterScene(3, [kind](World& sw) {
                         sw.CreateObject("half").AddComponent<Counter>();
                         Throw(kind);
                       });
                       w.LoadScene(3);
                     }});
    cases.push_back(
        {"WaitUntilCondition", kind, [kind](World& w) { MakeThrowing(w, kind).StartRoutine(FailingCondition(kind)); }});
    cases.push_back({"RoutineStep", kind, [kind](World& w) { MakeThrowing(w, kind).StartRoutine(FailingStep(kind)); }});
    cases.push_back({"TimedCall", kind, [kind](World& w) { MakeThrowing(w, kind).Invoke("Fail", 0); }});
    cases.push_back({"SetEnabledOnEnable", kind, [kind](World& w) {
                       Throwing& t = MakeThrowing(w, kind);
                       // Switching off first, with no handler set, makes the later
                       // SetEnabled(true) a real change, so OnEnable runs again and throws there.
                       t.SetEnabled(false);
                       t.onEnable = [] { return true; };
                       t.SetEnabled(true);
                     }});
    cases.push_back({"SetEnabledOnDisable", kind, [kind](World& w) {
                       Throwing& t = MakeThrowing(w, kind);
                       t.onDisable = [] { return true; };
                       t.SetEnabled(false);
                     }});
    cases.push_back({"SetActiveOnDisable", kind, [kind](World& w) {
                       Throwing& t = MakeThrowing(w, kind);
                       t.onDisable = [] { return true; };
                       t.gameObject().SetActive(false);
                     }});
    cases.push_back({"ServiceFrameHook", kind, [kind](World& w) { w.AddService<ThrowingService>(kind, true); }});
    cases.push_back({"ServicePhysicsHook", kind, [kind](World& w) { w.AddService<ThrowingService>(kind, false); }});
  }
  return cases;
}

class Exceptions : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Exceptions, AreLoggedAndTheWorldGoesOn) {
  const Case& c = GetParam();
  // Declared before the world, so it is destroyed after it. The log sink refers to this list and
  // may be called for as long as the world exists.
  std::vector<std::string> errors;
  World world("throws");
  World::Scope scope(world);
  world.SetLogSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  world.RegisterPrefab("Good", [](GameObject& root) { root.AddComponent<Counter>(); });
  Counter& sentinel = world.CreateObject("sentinel").AddComponent<Counter>();
  // The SceneBuilder case loads a scene, and the sentinel has to survive that to go on counting
  // frames.
  sentinel.gameObject().DontDestroyOnLoad();

  // The trigger is inside the check as well, since several cases throw there and not in a frame.
  EXPECT_NO_THROW({
    c.trigger(world);
    for (int i = 0; i < 3; ++i) world.Step(World::kHeadlessFrame);
  });
  EXPECT_EQ(sentinel.lateUpdates, 3) << "every frame ran to its end";
  EXPECT_FALSE(errors.empty()) << "the failure was logged";

  // The world is not left inside a creation batch or in prototype mode.
  Counter* made = nullptr;
  EXPECT_NO_THROW(made = &world.CreateObject("made").AddComponent<Counter>());
  ASSERT_NE(made, nullptr);
  // No frame has run since the object was made, so it must have woken at once. An open creation
  // batch would have put that off.
  EXPECT_EQ(made->awakes, 1);
  GameObject* good = world.Instantiate(*world.LoadPrefab("Good"));
  // A failed builder must not leave its mode behind: an instance made now has to be an ordinary,
  // woken object.
  EXPECT_FALSE(good->IsPrototype());
  EXPECT_EQ(good->GetComponent<Counter>()->awakes, 1);
  world.Step(World::kHeadlessFrame);
  // Exactly one frame has run since `made` was created, so a late update missed or run twice would
  // show.
  EXPECT_EQ(made->lateUpdates, 1);
}

INSTANTIATE_TEST_SUITE_P(WhereAndWhat, Exceptions, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           // The suffix keeps names unique, as each trigger appears twice:
                           // TimedCall_Standard and TimedCall_Other.
                           return std::string(row.param.name) +
                                  (row.param.kind == Kind::Standard ? "_Standard" : "_Other");
                         });
