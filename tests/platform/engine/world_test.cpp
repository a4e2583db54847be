// Worlds side by side, transforms, random numbers and resources.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {
// Registers itself as the singleton of its own world, so each world can hold a different Hub.
struct Hub : Component {
  void Awake() override { world().SetSingleton(this); }
};
// Asks World::Current() and not its own world(), so it finds the right hub only if the engine
// makes the stepped world current.
struct Seen : Component {
  Hub* hubInAwake = nullptr;
  Hub* hubInUpdate = nullptr;
  void Awake() override { hubInAwake = World::Current().GetSingleton<Hub>(); }
  void Update() override { hubInUpdate = World::Current().GetSingleton<Hub>(); }
};
}  // namespace

TEST(Worlds, TwoWorldsInOneProcessNeverMixObjectsOrHubs) {
  World a("a"), b("b");
  Hub* hubs[2];
  Seen* seen[2];
  World* worlds[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    World::Scope scope(*worlds[i]);
    // The hub is made first, because Seen looks it up in its own Awake, which runs inside the
    // AddComponent call below.
    hubs[i] = &worlds[i]->CreateObject("hub").AddComponent<Hub>();
    seen[i] = &worlds[i]->CreateObject("seen").AddComponent<Seen>();
  }
  for (int i = 0; i < 3; ++i) {
    // No scope is open here: each Step has to make its own world current and undo that afterwards.
    // The worlds take turns, so one left current would show up in the other.
    a.Step(World::kHeadlessFrame);
    b.Step(World::kHeadlessFrame);
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[i]->hubInAwake, hubs[i]);
    EXPECT_EQ(seen[i]->hubInUpdate, hubs[i]);
  }
  EXPECT_EQ(World::CurrentOrNull(), nullptr) << "stepping leaves no world current";
  EXPECT_EQ(a.Roots().size(), 2u);
  EXPECT_EQ(b.Roots().size(), 2u);
  {
    World::Scope scope(a);
    a.Destroy(&hubs[0]->gameObject());
  }
  a.Step(World::kHeadlessFrame);
  // The destroy was carried out at the end of the step, and the singleton does not hand out the
  // dead hub.
  EXPECT_EQ(a.GetSingleton<Hub>(), nullptr) << "a destroyed hub reads empty";
  EXPECT_EQ(b.GetSingleton<Hub>(), hubs[1]);
}

TEST(Transforms, ReparentKeepsWorldOrLocalPose) {
  World w;
  World::Scope scope(w);
  auto& parent = w.CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quat::Euler(0, 90, 0));
  auto& child = w.CreateObject("child");
  // One unit along world z from the parent. With the parent's heading of 90, local +x points to
  // world -z, so the offset becomes -1 on local x.
  child.SetPosition({10, 0, 1});

  // True keeps the world pose and works out a new local one.
  child.SetParent(&parent, true);
  Vec3 p = child.Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  EXPECT_NEAR(child.LocalPosition().x, -1, 1e-4) << "a heading of 90 faces +x";

  // False keeps the local pose, so the local x of -1 becomes the world x now that there is no
  // parent.
  child.SetParent(nullptr, false);
  EXPECT_NEAR(child.Position().x, -1, 1e-4);

  // Attached while the child is out of the parent, so the child joins as number two when it
  // returns.
  auto& second = w.CreateObject("second", &parent);
  child.SetParent(&parent);
  EXPECT_EQ(parent.Child(0), &second) << "children keep attach order";
  EXPECT_EQ(parent.Child(1), &child);
  EXPECT_EQ(w.Find("parent/child"), &child);
  EXPECT_EQ(child.Path(), "parent/child");
  child.SetParent(&child);  // refused: would make a loop
  // The refused call leaves the earlier parent in place.
  EXPECT_EQ(child.Parent(), &parent);
}

// A change anywhere above an object shows in its world pose, also when that pose was read
// (and kept) before the change.
TEST(Transforms, WorldPosesFollowEveryChangeAboveThem) {
  struct Case {
    const char* name;
    std::function<void(GameObject& root, GameObject& mid, GameObject& other)> change;
    Vec3 position;  // of the leaf, half a unit along the mid object's local x
    Vec3 forward;   // the leaf's
    Vec3 scale;     // the leaf's
  };
  const std::vector<Case> cases{
      {"nothing", [](GameObject&, GameObject&, GameObject&) {}, {11, 0, 0}, {0, 0, 1}, {2, 2, 2}},
      {"root moved",
       [](GameObject& r, GameObject&, GameObject&) {
         // The leaf starts at x = 11: mid's 5 and the leaf's 0.5, both doubled by the root's
         // scale. The move only adds 5 to y.
         r.SetPosition({0, 5, 0});
       },
       {11, 5, 0},
       {0, 0, 1},
       {2, 2, 2}},
      {"root turned",
       [](GameObject& r, GameObject&, GameObject&) { r.SetLocalRotation(Quat::Euler(0, 90, 0)); },
       {0, 0, -11},
       {1, 0, 0},
       {2, 2, 2}},
      {"root scaled",
       [](GameObject& r, GameObject&, GameObject&) {
         // With the doubling gone, the offsets add up plainly: 5 + 0.5.
         r.SetLocalScale({1, 1, 1});
       },
       {5.5f, 0, 0},
       {0, 0, 1},
       {1, 1, 1}},
      {"mid moved",
       [](GameObject&, GameObject& m, GameObject&) {
         // The root's scale doubles the new offset to y = 2, while the leaf's 0.5 gives x = 1.
         m.SetLocalPosition({0, 1, 0});
       },
       {1, 2, 0},
       {0, 0, 1},
       {2, 2, 2}},
      {"mid under another, world pose kept",
       [](GameObject&, GameObject& m, GameObject& o) { m.SetParent(&o, true); },
       {11, 0, 0},
       {0, 0, 1},
       {2, 2, 2}},
      {"mid under another, local pose kept",
       [](GameObject&, GameObject& m, GameObject& o) { m.SetParent(&o, false); },
       {0.5f, 5, 0},
       {0, 0, 1},
       {1, 1, 1}},
      {"other moved after mid went under it",
       [](GameObject&, GameObject& m, GameObject& o) {
         m.SetParent(&o, false);
         o.Position();  // kept, then out of date
         // The leaf lands at 5 + 0.5 from the origin. Had the pose read just before been used, it
         // would be at (0.5, 5, 0).
         o.SetPosition({0, 0, 0});
       },
       {5.5f, 0, 0},
       {0, 0, 1},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Every case gets a fresh world, since the changes would otherwise pile up. Creating and
    // posing objects works here without a scope on the world.
    World w;
    GameObject& root = w.CreateObject("root");
    root.SetPosition({0, 0, 0});
    root.SetLocalScale({2, 2, 2});
    GameObject& mid = w.CreateObject("mid", &root);
    mid.SetLocalPosition({5, 0, 0});
    GameObject& leaf = w.CreateObject("leaf", &mid);
    leaf.SetLocalPosition({0.5f, 0, 0});
    GameObject& other = w.CreateObject("other");
    other.SetPosition({-5, 5, 0});
    // Read everything first, so that what is kept has to be found out of date.
    for (GameObject* o : {&root, &mid, &leaf, &other}) o->Position();

    c.change(root, mid, other);
    // Position, direction and scale are read separately, so a change that reaches only some of
    // them is noticed.
    Vec3 p = leaf.Position(), f = leaf.Forward(), s = leaf.LossyScale();
    for (auto [got, want] : {std::pair{p, c.position}, std::pair{f, c.forward}, std::pair{s, c.scale}}) {
      EXPECT_NEAR(got.x, want.x, 1e-4) << c.name;
      EXPECT_NEAR(got.y, want.y, 1e-4) << c.name;
      EXPECT_NEAR(got.z, want.z, 1e-4) << c.name;
    }
    // Goes from mid's space to the world and back into the leaf's. The leaf has no rotation or
    // scale of its own, so the answer is 1 - 0.5 in every case, whatever happens above mid.
    Vec3 back = leaf.InverseTransformPoint(mid.TransformPoint({1, 0, 0}));
    EXPECT_NEAR(back.x, 0.5f, 1e-4) << c.name << ": the leaf sits half a unit along mid's x, at its scale";
  }
}

// An object is listed when its pose goes out of date and not again until that pose has been read,
// so a reader of the list meets each object once.
TEST(Transforms, ListedPoseChangesNameObjectsOnceUntilTheirPoseIsRead) {
  World w;
  GameObject& root = w.CreateObject("root");
  GameObject& mid = w.CreateObject("mid", &root);
  GameObject& leaf = w.CreateObject("leaf", &mid);
  GameObject& other = w.CreateObject("other");
  std::vector<const GameObject*> listed;
  leaf.SetLocalPosition({1, 0, 0});  // out of date: listing starts from a read pose all the same
  leaf.ListPoseChanges(&listed);
  const std::vector<const GameObject*> none, once{&leaf};

  other.SetPosition({3, 0, 0});
  EXPECT_EQ(listed, none) << "a move elsewhere";
  root.SetPosition({0, 2, 0});
  // The leaf is already out of date from the root's move, so this second change adds no entry.
  mid.SetLocalRotation(Quat::Euler(0, 90, 0));
  EXPECT_EQ(listed, once) << "two moves above it before a read";
  // Emptying the list does not arm the leaf again; only reading its pose does.
  listed.clear();
  mid.Position();  // a read above it is not a read of its own pose
  leaf.SetLocalPosition({2, 0, 0});
  EXPECT_EQ(listed, none) << "its pose is still out of date";
  // This read arms the listing again. Mid's heading of 90 turns the leaf's local x of 2 into a
  // world z of -2.
  EXPECT_NEAR(leaf.Position().z, -2, 1e-4);
  // The parent changes one level above the leaf, yet the leaf is the one listed.
  mid.SetParent(&other);
  EXPECT_EQ(listed, once) << "a new parent after a read";
  listed.clear();
  // Brings the pose up to date first. Otherwise the silence below would be explained by the stale
  // pose and not by the listing being off.
  leaf.Position();
  leaf.ListPoseChanges(nullptr);
  root.SetPosition({0, 0, 0});
  // This object is now above the leaf through mid, so its move would count if the leaf were still
  // listed.
  other.SetPosition({0, 0, 0});
  EXPECT_EQ(listed, none) << "no longer listed";
}

TEST(Transforms, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 90, 0}, Vec3{0, 270, 0}, Vec3{30, 45, 10}, Vec3{350, 200, 5}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    // Compares the rotations and not the numbers, because different angle triples can describe the
    // same rotation.
    EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.1f);
  }
  Vec3 f = Quat::Euler(0, 270, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, -1, 1e-5);
}

TEST(RandomNumbers, RangesHonourTheirBoundsAndSeedsRepeat) {
  Random r(42), same(42);
  std::set<int> half, incl;
  // With this many draws, each value of these small ranges turns up with near certainty, so the
  // sets show both what can occur and what cannot.
  for (int i = 0; i < 2000; ++i) {
    half.insert(r.Range(0, 5));
    incl.insert(r.RangeInclusive(1, 3));
    float f = r.Range(2.f, 3.f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 3.f);
  }
  // For whole numbers Range leaves out the upper bound, while RangeInclusive can return it. The
  // float version may touch either end.
  EXPECT_EQ(half, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(incl, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(r.Range(7, 3), 7);
  Random again(42);
  // Compares two generators that have not been drawn from since seeding; r has moved on by now and
  // would not match.
  EXPECT_EQ(again.Range(0, 1000000), same.Range(0, 1000000));
}

TEST(ResourceFiles, RawBytesComeFromRegistrationOrTheAssetFolderButNeverOutsideIt) {
  World w;
  w.RegisterBytes("inline", "abc");
  // A registered name is answered from memory.
  EXPECT_EQ(w.LoadBytes("inline").value_or(""), "abc");
  // Not registered here, so this one has to come from the asset folder.
  EXPECT_TRUE(w.LoadBytes("settings.cfg").has_value());
  // A path that climbs out of the folder reads as missing, and so does the absolute path below.
  EXPECT_FALSE(w.LoadBytes("../CMakeLists.txt").has_value());
  EXPECT_FALSE(w.LoadBytes("/etc/passwd").has_value());
  EXPECT_FALSE(w.LoadBytes("missing-file").has_value());
}

namespace {

// Writes down the current world in every callback it gets.
struct Witness : Component {
  Witness() = default;
  // Lets a row pass the list in, so that even Awake and OnEnable, which run inside AddComponent,
  // are written down.
  explicit Witness(std::vector<World*>* s) : seen(s) {}
  std::vector<World*>* seen = nullptr;
  void See() {
    // The shared witness is created without a list, and its first callbacks run before the test
    // sets one.
    if (seen) seen->push_back(World::CurrentOrNull());
  }
  void Awake() override { See(); }
  void OnEnable() override { See(); }
  void OnDisable() override { See(); }
  void OnDestroy() override { See(); }
  void OnApplicationPause(bool) override { See(); }
  void Call() { See(); }
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<Witness>().Add("Call", &Witness::Call);
    return t;
  }
};

struct QuitWitness : Service {
  std::vector<World*>* seen;
  explicit QuitWitness(std::vector<World*>* s) : seen(s) {}
  void OnQuit(World&) override { seen->push_back(World::CurrentOrNull()); }
};

// Does its work before any wait, so it runs entirely inside StartRoutine.
Routine SeeOnce(std::vector<World*>& seen) {
  seen.push_back(World::CurrentOrNull());
  co_return;
}

// The row receives the owning pointer itself, because one of the entry points destroys the world.
struct EntryPoint {
  const char* name;
  // Runs game code of `w` while another world is current; `witness` lives in w.
  std::function<void(std::unique_ptr<World>& w, Witness& witness, std::vector<World*>& seen)> run;
};

class CurrentWorld : public ::testing::TestWithParam<EntryPoint> {};

}  // namespace

TEST_P(CurrentWorld, IsTheWorldWhoseGameCodeRuns) {
  std::vector<World*> seen;
  // Declared after the list, so the callbacks of its teardown still have somewhere to write.
  auto w = std::make_unique<World>("mine");
  // Kept for the comparison at the end, when w may already be empty.
  World* mine = w.get();
  World elsewhere("elsewhere");
  Witness* witness = nullptr;
  {
    World::Scope scope(*w);
    witness = &w->CreateObject("witness").AddComponent<Witness>();
    witness->seen = &seen;
  }
  seen.clear();
  // From here on the wrong world is current, so each entry point has to switch to the right one by
  // itself.
  World::Scope scope(elsewhere);
  GetParam().run(w, *witness, seen);
  // Without this check, a row that ran no game code would pass the loop below with nothing
  // compared.
  EXPECT_FALSE(seen.empty()) << "the entry point ran game code";
  for (World* s : seen) EXPECT_EQ(s, mine);
  EXPECT_EQ(World::CurrentOrNull(), &elsewhere) << "and made the previous world current again";
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoints, CurrentWorld,
    ::testing::Values(
        EntryPoint{"AddComponent", [](auto& w, Witness&,
                                      auto& seen) { w->CreateObject("more").template AddComponent<Witness>(&seen); }},
        EntryPoint{"Instantiate",
                   [](auto& w, Witness&, auto& seen) {
                     // The witness gets the list through its constructor, so the callbacks of the
                     // placed copy are written down inside Instantiate.
                     w->RegisterPrefab("P", [&seen](GameObject& root) { root.AddComponent<Witness>(&seen); });
                     w->Instantiate(*w->LoadPrefab("P"));
                   }},
        EntryPoint{"PrefabRead",
                   [](auto& w, Witness&, auto& seen) {
                     // The builder itself is the game code here: reading a prefab runs it but
                     // wakes nothing.
                     w->RegisterPrefab("P", [&seen](GameObject&) { seen.push_back(World::CurrentOrNull()); });
                     w->LoadPrefab("P")->Read();
                   }},
        EntryPoint{"SetActive",
                   [](auto&, Witness& c, auto&) {
                     // Off gives OnDisable and on gives OnEnable, so both directions of the switch
                     // are covered.
                     c.gameObject().SetActive(false);
                     c.gameObject().SetActive(true);
                   }},
        EntryPoint{"SetEnabled",
                   [](auto&, Witness& c, auto&) {
                     c.SetEnabled(false);
                     c.SetEnabled(true);
                   }},
        EntryPoint{"SetParent",
                   [](auto& w, Witness& c, auto&) {
                     GameObject& off = w->CreateObject("off");
                     off.SetActive(false);
                     // The inactive new parent switches the witness off, which runs OnDisable
                     // inside SetParent.
                     c.gameObject().SetParent(&off);
                   }},
        EntryPoint{"StartRoutine", [](auto&, Witness& c, auto& seen) { c.StartRoutine(SeeOnce(seen)); }},
        EntryPoint{"CallMethod", [](auto&, Witness& c, auto&) { c.gameObject().CallMethod("Call"); }},
        EntryPoint{"SetPaused", [](auto& w, Witness&, auto&) { w->SetPaused(true); }},
        EntryPoint{"StepDestroys",
                   [](auto& w, Witness& c, auto&) {
                     w->Destroy(&c.gameObject());
                     // Destroy only marks the object; its OnDisable and OnDestroy run within this
                     // step.
                     w->Step(World::kHeadlessFrame);
                   }},
        EntryPoint{"Shutdown",
                   [](auto& w, Witness&, auto& seen) {
                     // The type of w is deduced, so the template keyword is needed for the
                     // compiler to read the angle bracket as a template argument list.
                     w->template AddService<QuitWitness>(&seen);
                     w->Shutdown();
                   }},
        EntryPoint{"WorldDestroyed", [](auto& w, Witness&, auto&) { w.reset(); }}),
    [](const ::testing::TestParamInfo<EntryPoint>& row) { return std::string(row.param.name); });

TEST(CurrentWorldOnThreads, AWorldMadeCurrentOnOneThreadIsNotCurrentOnAnother) {
  World w("main thread");
  World::Scope scope(w);
  // Starts as non-null, so a null afterwards proves that the thread ran and found no current
  // world.
  World* seenThere = &w;
  // The join comes before the read, so the thread has finished writing when the value is checked.
  std::thread([&] { seenThere = World::CurrentOrNull(); }).join();
  EXPECT_EQ(seenThere, nullptr);
  EXPECT_EQ(World::CurrentOrNull(), &w);
}
