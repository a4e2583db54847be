// Game code changing the world from inside every callback the world runs: each row does one
// thing at one place, and the world must go on (the sanitizers watch every row, the world's
// teardown included).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// The order must match the names in SiteName, which indexes by value. ServiceHook has to stay last
// because AllRows loops up to it.
enum class Site {
  Awake,
  OnEnable,
  Start,
  Update,
  FixedUpdate,
  LateUpdate,
  OnDisable,
  OnDestroy,
  RoutineStep,
  Condition,
  Timer,
  ServiceHook
};
// Bound to ActionName and AllRows in the same way: same order as the names, with Respawn last.
enum class Action {
  DestroySelf,
  DestroyOther,
  DeactivateOther,
  CreateObject,
  AddComponent,
  AddChild,
  StopRoutine,
  StartRoutine,
  AddService,
  LoadScene,
  Throw,
  Respawn
};

// The value is the array index, so a new enumerator without a name at the same position would read
// a wrong entry or run past the end.
const char* SiteName(Site s) {
  static const char* names[] = {"Awake",     "OnEnable",  "Start",       "Update",    "FixedUpdate", "LateUpdate",
                                "OnDisable", "OnDestroy", "RoutineStep", "Condition", "Timer",       "ServiceHook"};
  return names[static_cast<int>(s)];
}
const char* ActionName(Action a) {
  static const char* names[] = {"DestroySelf",  "DestroyOther", "DeactivateOther", "CreateObject",
                                "AddComponent", "AddChild",     "StopRoutine",     "StartRoutine",
                                "AddService",   "LoadScene",    "Throw",           "Respawn"};
  return names[static_cast<int>(a)];
}

struct Row {
  Site site;
  Action action;
};

// LateUpdate comes after the other per-frame callbacks, so the count tells how many frames got
// that far.
struct Counter : Component {
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};

struct NullService : Service {};

// Counts before it waits, so the inline start already makes one step. The int is held by reference
// and must outlive the routine.
Routine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame();
  }
}

// The other object: a routine due in every frame pass and a repeating call.
struct Other : Component {
  int steps = 0;
  int ticks = 0;
  void Awake() override {
    // The routine writes to a member of the component that owns it, so the reference stays valid
    // while the routine runs.
    StartRoutine("Busy", Forever(steps));
    InvokeRepeating("Tick", 0, 0.01);
  }
  void Tick() { ++ticks; }
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<Other>().Add("Tick", &Other::Tick);
    return t;
  }
};

// State for one test run, held by reference by every Actor, respawned ones included. It has to
// outlive the world.
struct Shared {
  Row row;
  // Counts actions over all actors, unlike Actor::fired, which is one actor's own guard.
  int fired = 0;
  int selfSteps = 0;
  Ref<GameObject> other;
};

struct Actor : Component {
  // AddComponent passes its arguments on to the constructor, so the reference is bound before
  // Awake fires.
  Actor(Shared& s) : shared(s) {}
  Shared& shared;
  bool fired = false;

  void Awake() override {
    // Comes first, so in the Awake and Throw row the exception skips the routines and the timer
    // below. That row does not need them, and for other sites this call returns at once.
    Fire(Site::Awake);
    StartRoutine("Steps", Steps(*this));
    StartRoutine("Until", Until(*this));
    InvokeRepeating("Tick", 0, 0.01);
  }
  void OnEnable() override { Fire(Site::OnEnable); }
  void Start() override { Fire(Site::Start); }
  void Update() override { Fire(Site::Update); }
  void FixedUpdate() override { Fire(Site::FixedUpdate); }
  void LateUpdate() override { Fire(Site::LateUpdate); }
  void OnDisable() override { Fire(Site::OnDisable); }
  void OnDestroy() override { Fire(Site::OnDestroy); }
  void Tick() { Fire(Site::Timer); }
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<Actor>().Add("Tick", &Actor::Tick);
    return t;
  }

  // Waits before it fires, so the action runs inside the world's routine pass and not inline in
  // the StartRoutine call of Awake.
  static Routine Steps(Actor& a) {
    for (;;) {
      co_await NextFrame();
      a.Fire(Site::RoutineStep);
    }
  }
  // The condition never holds, so the routine stays parked and the world keeps asking it. The
  // action runs while the condition is being evaluated. The lambda lives in the routine's frame,
  // as long as the wait does.
  static Routine Until(Actor& a) {
    auto condition = [&a] {
      a.Fire(Site::Condition);
      return false;
    };
    co_await WaitUntil(condition);
  }

  // Each actor acts once, at its row's site.
  void Fire(Site site) {
    if (site != shared.row.site || fired) return;
    // Set before the action, because the action may throw or lead back into Fire. Set afterwards,
    // a throwing timer would throw again in every frame.
    fired = true;
    ++shared.fired;
    Perform(shared.row.action);
  }

  void Perform(Action action) {
    World& w = world();
    // Null once the other object is gone, so the StopRoutine action then does nothing.
    Other* other = shared.other ? shared.other->GetComponent<Other>() : nullptr;
    switch (action) {
      case Action::DestroySelf:
        engine::Destroy(&gameObject());
        break;
      case Action::DestroyOther:
        engine::Destroy(shared.other.Get());
        break;
      case Action::DeactivateOther:
        // Takes effect inside the call, so the other object's routines stop while the world may be
        // in the middle of a pass.
        if (shared.other) shared.other->SetActive(false);
        break;
      case Action::CreateObject:
        w.CreateObject("made").AddComponent<Counter>();
        break;
      case Action::AddComponent:
        // Grows the component list of the very object whose callback is running.
        gameObject().AddComponent<Counter>();
        break;
      case Action::AddChild:
        w.CreateObject("kid", &gameObject()).AddComponent<Counter>();
        break;
      case Action::StopRoutine:
        // From the Condition site this ends another object's routine while the world is working
        // through its routines.
        if (other) other->StopAllRoutines();
        break;
      case Action::StartRoutine:
        StartRoutine("Self", Forever(shared.selfSteps));
        break;
      case Action::AddService:
        // From the ServiceHook site this adds a service while the services are being called in
        // turn.
        w.AddService<NullService>();
        break;
      case Action::LoadScene:
        w.LoadScene(1);
        break;
      case Action::Throw:
        throw std::runtime_error(std::string("thrown in ") + SiteName(shared.row.site));
      case Action::Respawn:
        // The copy has its own unset guard and fires when it reaches the same site, so it spawns a
        // further copy. That is why the test sets only a lower bound for this action.
        w.CreateObject("spawn").AddComponent<Actor>(shared);
        break;
    }
  }
};

struct HookService : Service {
  // The service outlives the actor in rows that destroy it, so it holds a ref and checks it every
  // frame.
  Ref<Actor> actor;
  void OnFrameBegin(World&) override {
    if (Actor* a = actor.Get()) a->Fire(Site::ServiceHook);
  }
};

// Twelve sites times twelve actions make 144 rows; the three endless respawn chains are left out,
// leaving 141.
std::vector<Row> AllRows() {
  std::vector<Row> rows;
  for (int s = 0; s <= static_cast<int>(Site::ServiceHook); ++s)
    for (int a = 0; a <= static_cast<int>(Action::Respawn); ++a) {
      Row row{static_cast<Site>(s), static_cast<Action>(a)};
      // A respawn from Awake, OnEnable or Start wakes its copy at once: an endless chain in any engine.
      bool chain = row.action == Action::Respawn &&
                   (row.site == Site::Awake || row.site == Site::OnEnable || row.site == Site::Start);
      if (!chain) rows.push_back(row);
    }
  return rows;
}

class Reentrancy : public ::testing::TestWithParam<Row> {};

}  // namespace

TEST_P(Reentrancy, TheWorldGoesOnAndTearsDownCleanly) {
  const Row row = GetParam();
  // Declared before the world, as is the error list, because actors and the log sink still refer
  // to them during teardown.
  Shared shared{row, 0, 0, {}};
  std::vector<std::string> errors;
  // Held by pointer so that the test can destroy the world at a chosen point, after the scope on
  // it has closed.
  auto world = std::make_unique<World>("reentry");
  {
    World::Scope scope(*world);
    world->SetLogSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    auto& hook = world->AddService<HookService>();
    world->AddService<NullService>();  // a service after the hook, so that the loop goes on past it
    world->RegisterScene(1, [](World& w) { w.CreateObject("scene1").AddComponent<Counter>(); });
    auto& sentinelObject = world->CreateObject("sentinel");
    // Keeps the frame counter alive through the LoadScene rows, which destroy the other objects at
    // the end of a frame.
    sentinelObject.DontDestroyOnLoad();
    Counter& sentinel = sentinelObject.AddComponent<Counter>();
    // The other object comes first, so that its routine is due before the actor's condition runs.
    GameObject& other = world->CreateObject("other");
    other.AddComponent<Other>();
    world->CreateObject("otherChild", &other).AddComponent<Counter>();
    shared.other = &other;
    // Going through a prefab makes Awake and OnEnable run inside Instantiate, which must still
    // return the object when one of them throws.
    world->RegisterPrefab("Actor", [&](GameObject& root) { root.AddComponent<Actor>(shared); });
    GameObject* actor = world->Instantiate(*world->LoadPrefab("Actor"));
    // Set before the first step, so the hook finds its actor in the first frame.
    hook.actor = actor->GetComponent<Actor>();
    // Rows such as DestroySelf and LoadScene remove the actor during the first three frames, so a
    // plain pointer could dangle by the destroy below.
    Ref<GameObject> actorRef(actor);

    for (int i = 0; i < 3; ++i) world->Step(World::kHeadlessFrame);
    engine::Destroy(actorRef.Get());  // the OnDisable and OnDestroy rows act here
    // The first of these frames carries out the destroy; the rest show that the world keeps
    // stepping without the actor.
    for (int i = 0; i < 3; ++i) world->Step(World::kHeadlessFrame);

    EXPECT_EQ(sentinel.lateUpdates, 6) << "every frame ran to its end";
    if (row.action == Action::Respawn) {
      EXPECT_GE(shared.fired, 1);
    } else {
      EXPECT_EQ(shared.fired, 1) << "the row's site was reached once";
    }
    if (row.action == Action::Throw) {
      EXPECT_FALSE(errors.empty()) << "the exception was logged";
    }
    if (row.action == Action::DestroyOther || row.action == Action::LoadScene) {
      EXPECT_FALSE(shared.other);
    }
    if (row.action == Action::DeactivateOther) {
      // The plain reference is still good here: this row switches the object off but nothing
      // destroys it.
      EXPECT_FALSE(other.ActiveSelf());
    }
  }
  world.reset();  // must end, and touch nothing freed
}

INSTANTIATE_TEST_SUITE_P(SiteByAction, Reentrancy, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<Row>& row) {
                           // Builds names such as Update_DestroySelf. GoogleTest needs them unique
                           // and made of letters, digits and underscores.
                           return std::string(SiteName(row.param.site)) + "_" + ActionName(row.param.action);
                         });

namespace {

// A routine-local whose destructor stops routines of its owner: it runs when the routine's
// frame is freed, inside the stop that freed it.
struct StopsOnExit {
  Component& owner;
  // The name is that of the routine being freed, so the stop meets a routine already on its way
  // out and must not free it a second time.
  ~StopsOnExit() { owner.StopRoutine("Guarded"); }
};

// The guard is a local of the coroutine, so it is destroyed when the suspended frame is freed,
// even though the loop never ends.
Routine Guarded(Component& owner, int& steps) {
  StopsOnExit guard{owner};
  for (;;) {
    ++steps;
    co_await NextFrame();
  }
}

}  // namespace

TEST(RoutineLocals, ADestructorThatStopsRoutinesRunsOnceWhereverTheRoutineEnds) {
  enum class End { ByHandle, ByName, SwitchedOff, Destroyed, WorldDestroyed };
  for (End end : {End::ByHandle, End::ByName, End::SwitchedOff, End::Destroyed, End::WorldDestroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    int steps = 0;
    auto world = std::make_unique<World>();
    {
      World::Scope scope(*world);
      auto& owner = world->CreateObject("owner").AddComponent<Counter>();
      RoutineHandle h = owner.StartRoutine("Guarded", Guarded(owner, steps));
      world->Step(World::kHeadlessFrame);
      // One step ran inline at the start and one in the frame.
      EXPECT_EQ(steps, 2);
      switch (end) {
        case End::ByHandle:
          owner.StopRoutine(h);
          break;
        case End::ByName:
          owner.StopRoutine("Guarded");
          break;
        case End::SwitchedOff:
          owner.gameObject().SetActive(false);
          break;
        case End::Destroyed:
          // Deferred, so the routine gets one more step in the coming frame. The three cases above
          // stop it at once.
          world->Destroy(&owner.gameObject());
          break;
        // Nothing ends the routine here; it runs on until the world is reset below and frees it.
        case End::WorldDestroyed:
          break;
      }
      world->Step(World::kHeadlessFrame);
      if (end != End::WorldDestroyed) {
        // Destroyed gives 3 because the frame that carries out the destroy still resumes the
        // routine; a routine stopped beforehand stays at 2.
        EXPECT_EQ(steps, end == End::Destroyed ? 3 : 2);
      }
    }
    world.reset();
  }
}
