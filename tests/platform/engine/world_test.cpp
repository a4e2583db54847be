// Worlds side by side, transforms, random numbers and resources.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"

using namespace engine;

namespace {
struct Hub : Component {
  void Awake() override { world().SetSingleton(this); }
};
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
    hubs[i] = &worlds[i]->CreateObject("hub").AddComponent<Hub>();
    seen[i] = &worlds[i]->CreateObject("seen").AddComponent<Seen>();
  }
  for (int i = 0; i < 3; ++i) {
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
  child.SetPosition({10, 0, 1});

  child.SetParent(&parent, true);
  Vec3 p = child.Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  EXPECT_NEAR(child.LocalPosition().x, -1, 1e-4) << "a heading of 90 faces +x";

  child.SetParent(nullptr, false);
  EXPECT_NEAR(child.Position().x, -1, 1e-4);

  auto& second = w.CreateObject("second", &parent);
  child.SetParent(&parent);
  EXPECT_EQ(parent.Child(0), &second) << "children keep attach order";
  EXPECT_EQ(parent.Child(1), &child);
  EXPECT_EQ(w.Find("parent/child"), &child);
  EXPECT_EQ(child.Path(), "parent/child");
  child.SetParent(&child);  // refused: would make a loop
  EXPECT_EQ(child.Parent(), &parent);
}

TEST(Transforms, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 90, 0}, Vec3{0, 270, 0}, Vec3{30, 45, 10}, Vec3{350, 200, 5}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.1f);
  }
  Vec3 f = Quat::Euler(0, 270, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, -1, 1e-5);
}

TEST(RandomNumbers, RangesHonourTheirBoundsAndSeedsRepeat) {
  Random r(42), same(42);
  std::set<int> half, incl;
  for (int i = 0; i < 2000; ++i) {
    half.insert(r.Range(0, 5));
    incl.insert(r.RangeInclusive(1, 3));
    float f = r.Range(2.f, 3.f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 3.f);
  }
  EXPECT_EQ(half, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(incl, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
  Random again(42);
  EXPECT_EQ(again.Range(0, 1000000), same.Range(0, 1000000));
}

TEST(ResourceFiles, RawBytesComeFromRegistrationOrTheAssetFolderButNeverOutsideIt) {
  World w;
  w.RegisterBytes("inline", "abc");
  EXPECT_EQ(w.LoadBytes("inline").value_or(""), "abc");
  EXPECT_TRUE(w.LoadBytes("settings.cfg").has_value());
  EXPECT_FALSE(w.LoadBytes("../CMakeLists.txt").has_value());
  EXPECT_FALSE(w.LoadBytes("/etc/passwd").has_value());
  EXPECT_FALSE(w.LoadBytes("missing-file").has_value());
}
