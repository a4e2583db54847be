// Game code that changes the world at awkward moments: while its object is being switched off
// or destroyed, from a destructor, from a service's hook. Each callback runs as often as the
// documented order says, and nothing outlives the tree it was destroyed with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// Kept apart from the component so that a test can own the counts and read them after the
// component is freed.
struct Switches {
  int enables = 0;
  int disables = 0;
};

// Counts its switches (where a test reads them after it is gone) and runs a test's action
// from one of its callbacks.
struct Switchable : Component {
  // Without a shared counter the component counts into its own. A shared one is held by plain
  // pointer and has to live as long as the component may still be switched.
  explicit Switchable(Switches* shared = nullptr) : counts(shared ? shared : &own) {}
  Switches own;
  Switches* counts;
  std::function<void(Switchable&)> onDisable;
  std::function<void(Switchable&)> onDestroy;
  void OnEnable() override { ++counts->enables; }
  void OnDisable() override {
    // The count goes up before the action runs, so a second OnDisable reached through that action
    // is counted too and shows up as 2.
    ++counts->disables;
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

// The routine never ends by itself. It counts before it waits, so one that is stopped at its first
// wait leaves exactly 1. `steps` is held by reference and must outlive the routine.
Routine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame();
  }
}

struct SwitchOff {
  const char* name;
  // Sets the case up on a parent and its child (whose component is `child`) and switches off.
  std::function<void(World&, GameObject& parent, Switchable& child)> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for the parameter
// instead of its raw bytes.
void PrintTo(const SwitchOff& s, std::ostream* out) { *out << s.name; }

class OnDisableOnce : public ::testing::TestWithParam<SwitchOff> {};

}  // namespace

// Each case switches the child's component off by one route and then again from inside the
// callback. However the two overlap, the component must see one OnEnable and one OnDisable.
TEST_P(OnDisableOnce, WhateverTheCallbacksSwitchOffOnTheWay) {
  World world;
  World::Scope scope(world);
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent);
  Switches counts;
  Switchable& c = child.AddComponent<Switchable>(&counts);
  world.Step(World::kHeadlessFrame);
  GetParam().run(world, parent, c);
  // This frame lets the cases that destroy something finish, so a late second OnDisable would
  // still be counted. The component may be gone by then, which is why the counts live in the test.
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(counts.enables, 1);
  EXPECT_EQ(counts.disables, 1);
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnDisableOnce,
    ::testing::Values(SwitchOff{"SetEnabledFromOnDisableOfSetActive",
                                [](World&, GameObject&, Switchable& c) {
                                  c.onDisable = [](Switchable& s) { s.SetEnabled(false); };
                                  c.gameObject().SetActive(false);
                                }},
                      SwitchOff{"SetActiveFromOnDisableOfSetActive",
                                [](World&, GameObject&, Switchable& c) {
                                  c.onDisable = [](Switchable& s) { s.gameObject().SetActive(false); };
                                  c.gameObject().SetActive(false);
                                }},
                      SwitchOff{"SetActiveFromOnDisableOfSetEnabled",
                                [](World&, GameObject&, Switchable& c) {
                                  // The two switches cross here: the component is already being
                                  // disabled when its object goes inactive, which would disable it
                                  // as well.
                                  c.onDisable = [](Switchable& s) { s.gameObject().SetActive(false); };
                                  c.SetEnabled(false);
                                }},
                      SwitchOff{"ParentSwitchedOffFromOnDisableOfTheParentsSwitchOff",
                                [](World&, GameObject& parent, Switchable& c) {
                                  // The parent is switched off again while its first switch-off is
                                  // still working through its children.
                                  c.onDisable = [&parent](Switchable&) { parent.SetActive(false); };
                                  parent.SetActive(false);
                                }},
                      SwitchOff{"SetActiveFromOnDisableOfADestroy",
                                [](World& w, GameObject&, Switchable& c) {
                                  // Here it is the destruction that calls OnDisable, and the
                                  // handler then switches off an object that is already dying.
                                  c.onDisable = [](Switchable& s) { s.gameObject().SetActive(false); };
                                  w.Destroy(&c.gameObject());
                                }},
                      SwitchOff{"ParentSwitchedOffFromOnDestroy",
                                [](World& w, GameObject& parent, Switchable& c) {
                                  // The parent's switch-off comes upon a child in the middle of
                                  // its destruction and must not disable it again.
                                  c.onDestroy = [&parent](Switchable&) { parent.SetActive(false); };
                                  w.Destroy(&c.gameObject());
                                }},
                      SwitchOff{"ParentSwitchedOffFromOnDestroyOfTheComponent",
                                [](World& w, GameObject& parent, Switchable& c) {
                                  c.onDestroy = [&parent](Switchable&) { parent.SetActive(false); };
                                  // Only the component is destroyed this time. Its object stays in
                                  // the tree, where the parent's switch-off still reaches it.
                                  w.Destroy(&c);
                                }}),
    [](const ::testing::TestParamInfo<SwitchOff>& p) { return std::string(p.param.name); });

TEST(DyingTrees, ASiblingMovedOutOfItsDyingTreeIsDestroyedWithIt) {
  for (bool toRoot : {true, false}) {
    SCOPED_TRACE(toRoot ? "to the root" : "under a living object");
    World world;
    World::Scope scope(world);
    GameObject& elsewhere = world.CreateObject("elsewhere");
    GameObject& parent = world.CreateObject("parent");
    Switchable& first = world.CreateObject("first", &parent).AddComponent<Switchable>();
    GameObject& sibling = world.CreateObject("sibling", &parent);
    sibling.AddComponent<Switchable>();
    // The move happens from the first child's OnDestroy, while the parent's tree is being taken
    // down and the sibling's turn may still be to come.
    first.onDestroy = [&](Switchable&) { sibling.SetParent(toRoot ? nullptr : &elsewhere); };
    Ref<GameObject> siblingRef(&sibling);
    world.Step(World::kHeadlessFrame);

    world.Destroy(&parent);
    world.Step(World::kHeadlessFrame);
    EXPECT_FALSE(siblingRef) << "the sibling went with its tree";
    // The one root left is `elsewhere`. A sibling that had escaped would make it two here, or be
    // counted as a child below.
    EXPECT_EQ(world.Roots().size(), 1u);
    EXPECT_EQ(elsewhere.ChildCount(), 0u);
  }
}

namespace {

// Looks the world over from its destructor, as a component that unregisters itself might.
struct LooksAroundWhenFreed : Component {
  // The destructor still uses its world and its object, so a component has to be freed while both
  // can be reached.
  ~LooksAroundWhenFreed() override {
    World& w = world();
    // Neither name exists, so the search can't stop early at a match. The first goes through the
    // roots, the second through the children of `parent`.
    EXPECT_EQ(w.Find("nowhere"), nullptr);
    EXPECT_EQ(w.Find("parent/nowhere"), nullptr);
    // The component's own list may be in the middle of an erase at this point, and even then it
    // must not show an empty slot.
    for (auto& c : gameObject().Components()) EXPECT_NE(c.get(), nullptr);
  }
};

}  // namespace

TEST(Freeing, ADestructorThatSearchesTheWorldFindsEveryListWhole) {
  enum class Victim { Root, Child, Component };
  // One round for each kind of list something can be erased from: the world's roots, an object's
  // children and an object's components. The checks are in the destructor, so the body has none of
  // its own.
  for (Victim victim : {Victim::Root, Victim::Child, Victim::Component}) {
    SCOPED_TRACE(static_cast<int>(victim));
    World world;
    World::Scope scope(world);
    GameObject& root = world.CreateObject("root");
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    // This stands behind the child for the same reason as `last` does behind the root: erasing the
    // child has something to shift.
    world.CreateObject("after", &parent);
    world.CreateObject("last");  // a root after the victim, so that erasing it shifts the list
    switch (victim) {
      case Victim::Root:
        root.AddComponent<LooksAroundWhenFreed>();
        world.Destroy(&root);
        break;
      case Victim::Child:
        child.AddComponent<LooksAroundWhenFreed>();
        world.Destroy(&child);
        break;
      case Victim::Component: {
        auto& doomed = child.AddComponent<LooksAroundWhenFreed>();
        // A second component after the doomed one, so that the component list shifts too.
        child.AddComponent<Switchable>();
        world.Destroy(&doomed);
        break;
      }
    }
    world.Step(World::kHeadlessFrame);
  }
}

TEST(SwitchedOffRoutines, AStartOnAComponentTheSwitchOffHasPassedEndsAtItsFirstWait) {
  World world;
  World::Scope scope(world);
  GameObject& parent = world.CreateObject("parent");
  Switchable& early = parent.AddComponent<Switchable>();
  Switchable& late = world.CreateObject("child", &parent).AddComponent<Switchable>();
  int steps = 0;
  // The child's OnDisable comes after the switch-off has stopped the parent's routines.
  late.onDisable = [&](Switchable&) { early.StartRoutine("Late", Forever(steps)); };
  world.Step(World::kHeadlessFrame);
  parent.SetActive(false);
  // The routine started during the switch-off is already gone when SetActive returns, with no
  // frame needed to clear it away.
  EXPECT_EQ(early.RunningRoutines("Late"), 0);
  // Three frames give a wrongly surviving routine the chance to go on, which would raise `steps`
  // above 1.
  for (int i = 0; i < 3; ++i) world.Step(World::kHeadlessFrame);
  EXPECT_EQ(steps, 1) << "no step after its first runs on the inactive object";
  EXPECT_EQ(early.RunningRoutines("Late"), 0);
}

namespace {

struct Counting : Service {
  int frameBegins = 0;
  int frameEnds = 0;
  void OnFrameBegin(World&) override { ++frameBegins; }
  void OnFrameEnd(World&) override { ++frameEnds; }
};

struct AddsOnFrameBegin : Service {
  Counting* added = nullptr;
  void OnFrameBegin(World& w) override {
    // The check makes this happen once. Without it every frame would call AddService again and
    // `added` could change between the test's checks.
    if (!added) added = &w.AddService<Counting>();
  }
};

}  // namespace

TEST(Services, OneAddedFromAHookTakesPartFromTheNextHookOn) {
  World world;
  auto& adder = world.AddService<AddsOnFrameBegin>();
  world.Step(World::kHeadlessFrame);
  ASSERT_NE(adder.added, nullptr);
  EXPECT_EQ(adder.added->frameBegins, 0) << "not in the pass that added it";
  // The service missed the begin hook of its first frame but is there for the end hook of the same
  // frame, so the counts stand at 0 and 1.
  EXPECT_EQ(adder.added->frameEnds, 1);
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(adder.added->frameBegins, 1);
}
