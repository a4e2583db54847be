// Callback order, creation, activation and deferred destroy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// Appends "tag.callback" to a vector the test owns. The vector must outlive the world, because
// tearing the world down still runs callbacks.
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Note(const std::string& what) {
    // The log is still null while AddComponent runs Awake and OnEnable on an active object, so
    // those calls pass in silence instead of dereferencing null.
    if (log) log->push_back(tag + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Tick() { Note("Invoke"); }
  // Invoke looks methods up by name, so Tick can only be scheduled because it is listed here. The
  // table is static: it is built on first use and shared by every Recorder.
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<Recorder>().Add("Tick", &Recorder::Tick);
    return t;
  }
};

// The log and tag are set after AddComponent has returned. Awake and OnEnable are therefore
// recorded only where waking comes later: in a prefab or scene builder, or on a switched-off
// object.
Recorder& AddRecorder(GameObject& o, std::vector<std::string>& log, std::string tag) {
  auto& r = o.AddComponent<Recorder>();
  r.log = &log;
  r.tag = std::move(tag);
  return r;
}

// Nothing is noted when the routine starts, since the inline first step stops at the physics wait.
// Each round then needs one physics step and one frame pass to write its two notes.
Routine RecordingRoutine(Recorder& r) {
  for (;;) {
    co_await NextPhysicsStep();
    r.Note("AfterPhysics");
    co_await NextFrame();
    r.Note("Routine");
  }
}

}  // namespace

TEST(Lifecycle, OneFrameRunsCallbacksInTheDocumentedOrder) {
  // Declared before the world, so it is destroyed after it and can still take the notes written
  // during teardown.
  std::vector<std::string> log;
  World world;
  World::Scope scope(world);
  Recorder* r = nullptr;
  // The builder fills in r, which stays null until a build has run.
  world.RegisterPrefab("P", [&](GameObject& root) { r = &AddRecorder(root, log, "a"); });
  world.Instantiate(*world.LoadPrefab("P"));
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  log.clear();

  // A delay of zero does not call Tick here; it waits for the timer pass of the next frame.
  r->Invoke("Tick", 0);
  r->StartRoutine(RecordingRoutine(*r));
  // One frame of exactly one physics step.
  world.Step(World::kFixedDeltaTime);
  // The routine asks for NextFrame during the physics part of the frame, before Update, so it
  // resumes later in this same frame. Timers run ahead of resumed routines.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.AfterPhysics", "a.Update", "a.Invoke",
                                           "a.Routine", "a.LateUpdate"}));
  log.clear();
  // The destroy is only a request: the object still gets Update and LateUpdate, and OnDisable and
  // OnDestroy come after them. The routine adds no note because it is parked on a physics step
  // this frame does not have.
  world.Destroy(&r->gameObject());
  world.Step(0.001);  // a frame with no physics step
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

namespace {

// Each overrides one per-frame callback; the world passes the other two by once it has found
// them to be the defaults.
struct OnlyFixed : Component {
  // Used without a null check, so the test has to set it before the first step. The same holds for
  // the structs below.
  std::vector<std::string>* log = nullptr;
  void FixedUpdate() override { log->push_back("fixed"); }
};
struct OnlyUpdate : Component {
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("update"); }
};
struct OnlyLate : Component {
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late"); }
};
struct InheritsLate : OnlyLate {};  // the override comes from its base

}  // namespace

// The components are attached in the order late, update, late, fixed, which differs from the
// expected log. The log order must therefore come from the passes of the frame, not from the
// attach order.
TEST(Lifecycle, EachComponentKeepsGettingTheCallbacksItOverridesFrameAfterFrame) {
  std::vector<std::string> log;
  World world;
  World::Scope scope(world);
  GameObject& o = world.CreateObject("o");
  o.AddComponent<OnlyLate>().log = &log;
  o.AddComponent<OnlyUpdate>().log = &log;
  auto& inherits = o.AddComponent<InheritsLate>();
  inherits.log = &log;
  o.AddComponent<OnlyFixed>().log = &log;
  // A step of exactly one fixed delta gives one FixedUpdate per frame. The two "late" entries are
  // OnlyLate and InheritsLate.
  const std::vector<std::string> frame{"fixed", "update", "late", "late"};
  for (int i = 0; i < 3; ++i) {
    log.clear();
    world.Step(World::kFixedDeltaTime);
    EXPECT_EQ(log, frame) << "frame " << i;
  }
  // Switched off and on again, every component is called as before.
  o.SetActive(false);
  // This component is now off twice over, by its object and by its own flag. Both have to be
  // switched back before it is called again; with only the object on, the last frame would hold a
  // single "late".
  inherits.SetEnabled(false);
  log.clear();
  world.Step(World::kFixedDeltaTime);
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  inherits.SetEnabled(true);
  log.clear();
  world.Step(World::kFixedDeltaTime);
  EXPECT_EQ(log, frame);
}

TEST(Lifecycle, InstantiateAwakensTheWholeTreeInAttachOrderInsideTheCall) {
  std::vector<std::string> log;
  World world;
  World::Scope scope(world);
  world.RegisterPrefab("Things/Tree", [&](GameObject& root) {
    AddRecorder(root, log, "root");
    auto& child = world.CreateObject("child", &root);
    AddRecorder(child, log, "child");
    // A child that starts switched off is not awakened until it is switched on.
    auto& off = world.CreateObject("off", &root);
    // Switched off before the recorder is added, so the component is attached to an object that is
    // already inactive.
    off.SetActive(false);
    AddRecorder(off, log, "off");
  });
  GameObject* tree = world.Instantiate(*world.LoadPrefab("Things/Tree"), Vec3{1, 2, 3}, Quat::Identity());
  // The placed object is named after the last part of the prefab path, "Tree" from "Things/Tree".
  EXPECT_EQ(tree->Name(), "Tree");
  EXPECT_EQ(tree->Position(), (Vec3{1, 2, 3}));
  // Awake and OnEnable run as a pair for each component, root first, rather than all Awakes
  // followed by all OnEnables.
  EXPECT_EQ(log, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  log.clear();
  // Find reaches inactive children too. Switching the child on wakes it inside the call, without a
  // step.
  tree->Find("off")->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST(Lifecycle, PrefabCanBeReadWithoutPlacingIt) {
  int awakened = 0;
  World world;
  World::Scope scope(world);
  struct Counter : Component {
    // Awake dereferences this pointer, so the builder must set it before any placed copy wakes.
    int* count = nullptr;
    int field = 7;
    void Awake() override { ++*count; }
  };
  world.RegisterPrefab("Map/Piece", [&](GameObject& root) {
    auto& part = world.CreateObject("Door", &root);
    part.SetLocalPosition({4, 0, 0});
    root.AddComponent<Counter>().count = &awakened;
  });
  // Read hands out a built but unplaced object. Its children and component fields can be
  // inspected, yet it is not among the roots and stepping the world never wakes it.
  const GameObject& proto = world.LoadPrefab("Map/Piece")->Read();
  EXPECT_EQ(proto.Find("Door")->LocalPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(proto.GetComponent<Counter>()->field, 7);
  EXPECT_EQ(awakened, 0);
  EXPECT_TRUE(world.Roots().empty());
  world.Step(0.1);
  EXPECT_EQ(awakened, 0);
  // An unknown name gives null, so a result may only be dereferenced directly for a name known to
  // be registered.
  EXPECT_EQ(world.LoadPrefab("Map/Missing"), nullptr);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadEmptyAfterwards) {
  World world;
  World::Scope scope(world);
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child", &parent);
  auto& comp = child.AddComponent<Recorder>();
  // Refs do not keep their target alive. They start to read empty once the object or component is
  // gone, which a plain reference could not show.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> compRef(comp);

  struct Destroyer : Component {
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
      // The ref is empty in the second frame, so Update returns before it touches the destroyed
      // object.
      if (!target) return;
      engine::Destroy(target.Get());
      engine::Destroy(target.Get());  // twice is harmless
      sawTargetAfterDestroy = static_cast<bool>(target);
    }
  };
  // Lives on a root of its own, so it survives the destroy and its flag can be read after the
  // step.
  auto& d = world.CreateObject("d").AddComponent<Destroyer>();
  d.target = parentRef;
  world.Step(1.0 / 60);
  EXPECT_TRUE(d.sawTargetAfterDestroy) << "the object lives until the end of the frame";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(compRef) << "children go with their parent";
  EXPECT_EQ(world.Find("parent"), nullptr);
  world.Step(1.0 / 60);  // nothing left to trip over
}

TEST(Lifecycle, DeactivationRunsOnDisableAndStartWaitsUntilSwitchedOn) {
  std::vector<std::string> log;
  World world;
  World::Scope scope(world);
  auto& o = world.CreateObject("o");
  o.SetActive(false);
  // Adding to an inactive object runs no callbacks, so the log is in place before Awake comes with
  // SetActive(true).
  AddRecorder(o, log, "r");
  world.Step(1.0 / 60);
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  world.Step(0.001);
  // Start and Update share the first active frame, with Start ahead. The frame brings no physics
  // step, hence no FixedUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  log.clear();
  auto& newParent = world.CreateObject("off");
  newParent.SetActive(false);
  // Moving under an inactive parent switches the object off inside the call, so OnDisable is
  // logged without a step. It is not destroyed, so no OnDestroy follows.
  o.SetParent(&newParent);
  EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST(Lifecycle, SceneLoadDestroysTheOldSceneAtTheEndOfTheFrame) {
  std::vector<std::string> log;
  World world;
  World::Scope scope(world);
  world.RegisterScene(0, [&](World& w) {
    auto& o = w.CreateObject("first");
    AddRecorder(o, log, "first");
  });
  world.RegisterScene(1, [&](World& w) { AddRecorder(w.CreateObject("second"), log, "second"); });
  auto& kept = world.CreateObject("kept");
  // Takes the object out of scene changes; without it the load of scene 1 would destroy it along
  // with "first".
  kept.DontDestroyOnLoad();
  // Only requests the load. The scene is built by the end of the next step, so "first" has been
  // awakened by then but gets its Start one frame later.
  world.LoadScene(0);
  world.Step(0.001);
  // Stops the test here if the scene did not load, since the pointer is dereferenced below.
  ASSERT_NE(world.Find("first"), nullptr);
  log.clear();

  struct Loader : Component {
    bool stillThere = false;
    void Update() override {
      // Takes no world argument, so it acts on the current one, which during a callback is the
      // world being stepped.
      SceneManager::LoadScene(1);
      stillThere = world().Find("first") != nullptr;
    }
  };
  auto& loader = world.Find("first")->AddComponent<Loader>();
  world.Step(0.001);
  (void)loader;
  EXPECT_EQ(world.ActiveScene(), 1);
  EXPECT_EQ(world.Find("first"), nullptr);
  EXPECT_NE(world.Find("second"), nullptr);
  EXPECT_NE(world.Find("kept"), nullptr);
  // The old scene says goodbye before the new one wakes.
  std::vector<std::string> expected{"first.Start",     "first.Update", "first.LateUpdate", "first.OnDisable",
                                    "first.OnDestroy", "second.Awake", "second.OnEnable"};
  EXPECT_EQ(log, expected);
}

TEST(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> lines;
  World world;
  World::Scope scope(world);
  // The sink receives the world's log lines as strings, which lets the test look for the
  // exception's message.
  world.SetLogSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
  };
  world.CreateObject("bad").AddComponent<Thrower>();
  auto& c = world.CreateObject("good").AddComponent<Counter>();
  world.Step(1.0 / 60);
  // A count of 1 shows that the throw ended only the callback it came from and not the Update
  // pass.
  EXPECT_EQ(c.n, 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

TEST(Lifecycle, APrefabsPoseIsItsLocalPoseUnderTheParentItIsMadeUnder) {
  World world;
  World::Scope scope(world);
  struct SeesPose : Component {
    // Captured during Awake, so it is right only if Instantiate sets parent and pose before it
    // wakes the component.
    Vec3 inAwake;
    void Awake() override { inAwake = gameObject().Position(); }
  };
  world.RegisterPrefab("AddOn", [](GameObject& root) {
    root.SetLocalPosition({1, 2, 0});
    root.SetLocalRotation(Quat::Euler(0, 90, 0));
    root.AddComponent<SeesPose>();
  });
  const Prefab& addOn = *world.LoadPrefab("AddOn");
  auto& avatar = world.CreateObject("avatar");
  avatar.SetPosition({5, 0, 0});
  avatar.SetRotation(Quat::Euler(0, 90, 0));

  GameObject* under = world.Instantiate(addOn, &avatar);
  EXPECT_EQ(under->Parent(), &avatar);
  EXPECT_EQ(under->LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_LT(Quat::Angle(under->LocalRotation(), Quat::Euler(0, 90, 0)), 0.1f);
  Vec3 expected = avatar.TransformPoint({1, 2, 0});  // (5, 2, -1): a heading of 90 turns +x to -z
  EXPECT_NEAR(under->Position().x, expected.x, 1e-4);
  EXPECT_NEAR(under->Position().y, expected.y, 1e-4);
  EXPECT_NEAR(under->Position().z, expected.z, 1e-4);
  EXPECT_NEAR(under->GetComponent<SeesPose>()->inAwake.x, expected.x, 1e-4) << "Awake sees the final pose";
  // The avatar's heading of 90 and the prefab's own 90 add up to 180.
  EXPECT_LT(Quat::Angle(under->Rotation(), Quat::Euler(0, 180, 0)), 0.1f);

  // Without a parent the local pose is also the world pose, so the prefab's own position comes
  // through unchanged.
  GameObject* loose = world.Instantiate(addOn);
  EXPECT_EQ(loose->Position(), (Vec3{1, 2, 0}));
  // An explicit pose stays a pose in the world.
  GameObject* placed = world.Instantiate(addOn, Vec3{7, 0, 0}, Quat::Identity(), &avatar);
  // The given pose replaces the prefab's (1, 2, 0) and ignores the avatar. Taken as local, (7, 0,
  // 0) would land at (5, 0, -7).
  EXPECT_NEAR(placed->Position().x, 7, 1e-4);
  EXPECT_NEAR(placed->Position().z, 0, 1e-4);
}

// The rows run in order on one object and build on each other: the first creates the component
// that the later ones switch and destroy.
TEST(Lifecycle, TheComponentClockAdvancesWithEveryChangeOfWhatComponentsAnObjectHas) {
  World world;
  World::Scope scope(world);
  auto& object = world.CreateObject("object");
  struct Case {
    const char* change;
    std::function<void()> make;
    bool advances;
  };
  Component* added = nullptr;
  const Case cases[] = {
      {"added", [&] { added = &object.AddComponent<Recorder>(); }, true},
      {"switched off", [&] { added->SetEnabled(false); }, true},
      {"switched off again", [&] { added->SetEnabled(false); }, false},
      {"switched on", [&] { added->SetEnabled(true); }, true},
      {"moved",
       [&] {
         object.SetPosition({1, 2, 3});
       },
       false},
      {"destroyed",
       [&] {
         // Only the component is destroyed, not its object. The removal waits for the end of a
         // frame, hence the step before the clock is read again.
         engine::Destroy(added);
         world.Step(1.0 / 60);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const uint64_t before = Component::ComponentClock();
    c.make();
    // Only whether the clock moved is compared; the size of the advance is left open.
    EXPECT_EQ(Component::ComponentClock() != before, c.advances);
  }
}
