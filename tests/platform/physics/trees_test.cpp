// Who meets whom inside one object tree, and pairs of colliders kept apart by IgnoreCollision.
#include <gtest/gtest.h>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

// A body on a child object overlapping its parent's collider, in the ways an avatar carries
// parts with bodies of their own (a hit box, a held item, a sensor).
struct ChildCase {
  const char* name;
  bool kinematic;
  bool trigger;
  bool throughPlainObject;  // the child body sits below a body-less object under the parent
};

class ChildBodies : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildBodies, NeverPushOrReportTheirOwnTree) {
  const ChildCase& c = GetParam();
  World w;
  std::vector<std::string> log;
  GameObject& avatar = Box(w, "Avatar", {0, 0, 0});
  Rigidbody& avatarBody = Body(avatar);
  avatarBody.SetUseGravity(false);
  avatar.AddComponent<Recorder>(log);
  GameObject* mount = &avatar;
  if (c.throughPlainObject) mount = &w.CreateObject("Mount", &avatar);
  for (const char* name : {"Part", "OtherPart"}) {
    GameObject& part = Box(w, name, {0.2f, -0.4f, 0}, Vec3::One(), c.trigger);
    part.SetParent(mount);
    Body(part, c.kinematic).SetUseGravity(false);
    part.AddComponent<Recorder>(log);
  }

  Steps(w, 50);  // one second
  EXPECT_LT((avatar.Position() - Vec3{0, 0, 0}).Length(), 1e-4f) << c.name;
  EXPECT_LT(avatarBody.Velocity().Length(), 1e-4f) << c.name;
  EXPECT_EQ(log, std::vector<std::string>{}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChildBodies,
                         ::testing::Values(ChildCase{"Kinematic", true, false, false},
                                           ChildCase{"Dynamic", false, false, false},
                                           ChildCase{"KinematicTrigger", true, true, false},
                                           ChildCase{"KinematicBelowAPlainObject", true, false, true},
                                           ChildCase{"DynamicBelowAPlainObject", false, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ChildBodies, StillMeetOtherTrees) {
  World w;
  std::vector<std::string> log;
  GameObject& avatar = w.CreateObject("Avatar");
  avatar.SetPosition({0, 5, 0});
  Body(avatar).SetUseGravity(false);
  GameObject& hand = Box(w, "Hand", {0, 5, 0});
  hand.SetParent(&avatar);
  Body(hand, true);
  hand.AddComponent<Recorder>(log);
  GameObject& crate = Box(w, "Crate", {0.5f, 5, 0});
  Body(crate).SetUseGravity(false);
  crate.AddComponent<Recorder>(log);

  Steps(w, 5);
  EXPECT_GT(crate.Position().x, 0.6f);  // pushed out of the hand
  EXPECT_EQ(log.front(), "Hand hit Crate @1");
}

TEST(ChildBodies, ABodyBelowAStaticColliderStillRestsOnIt) {
  // Only bodies make a tree: a stage object with a floor of its own holds the crates below it.
  World w;
  std::vector<std::string> log;
  GameObject& stage = Box(w, "Stage", {0, 0, 0}, {10, 1, 10});
  GameObject& crate = Box(w, "Crate", {0, 3, 0});
  crate.SetParent(&stage);
  Body(crate);
  crate.AddComponent<Recorder>(log);
  Steps(w, 100);
  EXPECT_NEAR(crate.Position().y, 1.f, 0.03f);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Crate hit Stage", 0), 0u);
}

TEST(ChildBodies, AParentBodyAddedLaterMakesOneTree) {
  World w;
  GameObject& avatar = Box(w, "Avatar", {0, 0, 0});
  GameObject& hand = Box(w, "Hand", {0.3f, 0, 0});
  hand.SetParent(&avatar);
  Body(hand, true);
  Steps(w, 1);
  Rigidbody& body = Body(avatar);
  body.SetUseGravity(false);
  Steps(w, 50);
  EXPECT_LT(avatar.Position().Length(), 1e-4f);

  // And a child body that leaves the tree meets its old parent.
  hand.SetParent(nullptr);
  Steps(w, 5);
  EXPECT_LT(avatar.Position().x, -0.1f);
}

class IgnoredPairs : public ::testing::Test {
 protected:
  World w;
  Physics& physics = PhysicsOf(w);
  std::vector<std::string> log;
};

TEST_F(IgnoredPairs, ABodyRestingOnTheGroundFallsThroughOnceIgnored) {
  GameObject& ground = Box(w, "Ground", {0, 0, 0}, {10, 1, 10});
  GameObject& crate = Box(w, "Crate", {0, 2, 0});
  Body(crate);
  crate.AddComponent<Recorder>(log);
  auto& groundCollider = *ground.GetComponent<Collider>();
  auto& crateCollider = *crate.GetComponent<Collider>();
  Steps(w, 100);
  ASSERT_NEAR(crate.Position().y, 1.f, 0.03f);
  EXPECT_FALSE(physics.IsCollisionIgnored(groundCollider, crateCollider));

  physics.IgnoreCollision(crateCollider, groundCollider);
  EXPECT_TRUE(physics.IsCollisionIgnored(groundCollider, crateCollider));
  EXPECT_TRUE(physics.IsCollisionIgnored(crateCollider, groundCollider));
  Steps(w, 50);
  EXPECT_LT(crate.Position().y, -2.f);
  // Rays still see both.
  auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &groundCollider);

  // Let meet again, a crate put back on top rests there and hits the ground anew.
  physics.IgnoreCollision(crateCollider, groundCollider, false);
  EXPECT_FALSE(physics.IsCollisionIgnored(groundCollider, crateCollider));
  crate.SetPosition({0, 2, 0});
  crate.GetComponent<Rigidbody>()->SetVelocity({});
  Steps(w, 100);
  EXPECT_NEAR(crate.Position().y, 1.f, 0.03f);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].rfind("Crate hit Ground", 0), 0u);
}

TEST_F(IgnoredPairs, ATriggerReportsTheExitAndNothingMoreEvenSwitchedOffAndOn) {
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<Recorder>(log);
  GameObject& walker = Box(w, "Walker", {0, 0, 0});
  Body(walker, true);
  GameObject& other = Box(w, "Other", {0.5f, 0, 0});
  Body(other, true);
  Steps(w, 1);
  log.clear();

  physics.IgnoreCollision(*zone.GetComponent<Collider>(), *walker.GetComponent<Collider>());
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone stay Other @2", "Zone exit Walker @2"}));

  log.clear();
  zone.GetComponent<Collider>()->SetEnabled(false);
  zone.GetComponent<Collider>()->SetEnabled(true);
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone exit Other @3", "Zone enter Other @3"}));

  log.clear();
  physics.IgnoreCollision(*zone.GetComponent<Collider>(), *walker.GetComponent<Collider>(), false);
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Walker @4", "Zone stay Other @4"}));
}

TEST_F(IgnoredPairs, OnlyTheNamedPairIsKeptApart) {
  Box(w, "Ground", {0, 0, 0}, {10, 1, 10});
  GameObject& a = Box(w, "A", {0, 2, 0});
  Body(a);
  GameObject& b = Box(w, "B", {3, 2, 0});
  Body(b);
  physics.IgnoreCollision(*a.GetComponent<Collider>(), *b.GetComponent<Collider>());
  Steps(w, 100);
  EXPECT_NEAR(a.Position().y, 1.f, 0.03f);
  EXPECT_NEAR(b.Position().y, 1.f, 0.03f);

  // B dropped onto A passes through it to the ground.
  b.SetPosition({0, 3, 0});
  Steps(w, 100);
  EXPECT_NEAR(b.Position().y, 1.f, 0.03f);
  EXPECT_NEAR(a.Position().y, 1.f, 0.03f);
}

}  // namespace
}  // namespace physics_test
