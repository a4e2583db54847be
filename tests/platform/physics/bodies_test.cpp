// Rigid bodies: gravity, resting contact, kinematic motion, velocity changes at the step,
// teleports, frozen rotation and separate worlds.
#include <gtest/gtest.h>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

TEST(Bodies, FallingBodyLandsOnBoxAndRests) {
  World w;
  std::vector<std::string> log;
  Box(w, "Ground", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
  GameObject& crate = Box(w, "Crate", {0, 3, 0});
  Rigidbody& body = Body(crate);
  crate.AddComponent<Recorder>(log);

  Steps(w, 10);
  EXPECT_LT(crate.Position().y, 2.9f);
  EXPECT_LT(body.Velocity().y, -1.f);
  Steps(w, 140);
  EXPECT_NEAR(crate.Position().y, 1.0f, 0.03f);
  EXPECT_NEAR(body.Velocity().Length(), 0.f, 0.05f);
  ASSERT_EQ(log.size(), 1u);  // one enter, however long it rests
  EXPECT_EQ(log[0].rfind("Crate hit Ground", 0), 0u);
}

TEST(Bodies, ABodyWithOnlyATriggerFallsAndItsTriggerGoesAlong) {
  World w;
  std::vector<std::string> log;
  Box(w, "Zone", {0, -2, 0}, {4, 1, 4}, true).AddComponent<Recorder>(log);
  GameObject& sensor = Box(w, "Sensor", {0, 3, 0}, Vec3::One(), true);
  Body(sensor);
  Steps(w, 100);
  EXPECT_LT(sensor.Position().y, -4.f);
  EXPECT_EQ(log.front().rfind("Zone enter Sensor", 0), 0u);
  EXPECT_EQ(log.back().rfind("Zone exit Sensor", 0), 0u);
}

TEST(Bodies, GravityIsSwitchedPerBody) {
  World w;
  GameObject& floating = Box(w, "Floating", {0, 3, 0});
  Rigidbody& floatingBody = Body(floating);
  floatingBody.SetUseGravity(false);
  GameObject& falling = Box(w, "Falling", {5, 3, 0});
  Body(falling);

  Steps(w, 50);
  EXPECT_EQ(floating.Position().y, 3.f);
  EXPECT_EQ(floatingBody.Velocity(), Vec3{});
  EXPECT_LT(falling.Position().y, -1.f);

  floatingBody.SetUseGravity(true);
  Steps(w, 10);
  EXPECT_LT(floating.Position().y, 2.9f);
}

TEST(Bodies, KinematicBodyMovesOnlyByItsTransformAndPushesDynamicOnes) {
  World w;
  Box(w, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& pusher = Box(w, "Pusher", {-3, 0.6f, 0});
  Rigidbody& kinematic = Body(pusher, true);
  kinematic.AddForce({0, 50, 0}, ForceMode::VelocityChange);
  kinematic.SetVelocity({0, 50, 0});
  GameObject& crate = Box(w, "Crate", {0, 0.5f, 0});
  Body(crate);

  Steps(w, 20);
  EXPECT_EQ(pusher.Position(), (Vec3{-3, 0.6f, 0}));  // neither gravity nor pushes moved it
  EXPECT_EQ(kinematic.Velocity(), Vec3{});

  // Moved by code, it sweeps the crate along.
  for (int i = 0; i < 50; ++i) {
    pusher.SetPosition(pusher.Position() + Vec3{0.1f, 0, 0});
    Steps(w, 1);
  }
  EXPECT_EQ(pusher.Position().y, 0.6f);
  EXPECT_NEAR(kinematic.Velocity().x, 5.f, 0.01f);  // the velocity of its moves
  EXPECT_GT(crate.Position().x, 1.5f);

  // Made dynamic again (a new master takes over a bot), it falls onto the ground.
  pusher.SetPosition({-3, 3, 5});
  kinematic.SetKinematic(false);
  Steps(w, 100);
  EXPECT_NEAR(pusher.Position().y, 0.5f, 0.03f);
}

// A body is made of its solid parts, however they are placed: it rests on the lowest.
struct Build {
  const char* name;
  Vec3 center;     // of the collider on the body's own object
  bool partBelow;  // a second box one unit below, on a child object
  float restingY;  // of the body's object, on a ground whose top is at y = 0.5
};

class BodyParts : public ::testing::TestWithParam<Build> {};

TEST_P(BodyParts, RestOnTheLowestPartAndFollowChanges) {
  const Build& b = GetParam();
  World w;
  Box(w, "Ground", {0, 0, 0}, {10, 1, 10});
  GameObject& crate = Box(w, "Crate", {0, 4, 0});
  crate.GetComponent<Collider>()->SetCenter(b.center);
  Body(crate).SetFreezeRotation(true);
  if (b.partBelow) Box(w, "Foot", {0, 3, 0}).SetParent(&crate);
  Steps(w, 150);
  EXPECT_NEAR(crate.Position().y, b.restingY, 0.03f) << b.name;

  // The same parts set up at run time: the centre moves up by one, the foot is taken off.
  crate.GetComponent<Collider>()->SetCenter(b.center + Vec3{0, 1, 0});
  if (b.partBelow) crate.Child(0)->SetActive(false);
  Steps(w, 150);
  EXPECT_NEAR(crate.Position().y, 1 - b.center.y - 1, 0.03f) << b.name;
}

INSTANTIATE_TEST_SUITE_P(Builds, BodyParts,
                         ::testing::Values(Build{"OnePart", {0, 0, 0}, false, 1},
                                           Build{"OffCentre", {0, 0.5f, 0}, false, 0.5f},
                                           Build{"TwoParts", {0, 0, 0}, true, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

// Reads velocities around a push inside FixedUpdate, as the game's drag does.
struct PushAndRead : Component {
  Rigidbody* body = nullptr;
  std::vector<Vec3> before, after;
  void FixedUpdate() override {
    before.push_back(body->Velocity());
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    after.push_back(body->Velocity());
  }
};

TEST(Bodies, VelocityChangeInFixedUpdateIsSeenAfterTheStepNotBefore) {
  World w;
  GameObject& o = Box(w, "Runner", {0, 0, 0});
  Rigidbody& body = Body(o);
  body.SetUseGravity(false);
  auto& probe = o.AddComponent<PushAndRead>();
  probe.body = &body;

  Steps(w, 3);
  ASSERT_EQ(probe.before.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    Vec3 expected{float(i), 0, 2.f * float(i)};
    EXPECT_EQ(probe.before[i], expected) << i;
    EXPECT_EQ(probe.after[i], expected) << "a push shows only once the step has advanced";
  }
  EXPECT_EQ(body.Velocity(), (Vec3{3, 0, 6}));
  EXPECT_NEAR(o.Position().x, (1 + 2 + 3) * 0.02f, 1e-5f);
}

TEST(Bodies, DragDividesTheVelocityEachStep) {
  World w;
  GameObject& o = Box(w, "Slider", {0, 0, 0});
  Rigidbody& body = Body(o);
  body.SetUseGravity(false);
  body.SetDrag(10);
  body.SetVelocity({4, 0, 0});
  Steps(w, 1);
  EXPECT_NEAR(body.Velocity().x, 4 / (1 + 10 * 0.02f), 1e-4f);
}

TEST(Bodies, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
  World w;
  GameObject& o = Box(w, "Runner", {0, 0, 0});
  Rigidbody& body = Body(o);
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Steps(w, 5);
  o.SetPosition({10, 2, 0});
  o.SetRotation(Quat::Euler(0, 90, 0));
  Steps(w, 1);
  EXPECT_NEAR(o.Position().x, 10.02f, 1e-4f);
  EXPECT_EQ(o.Position().y, 2.f);
  EXPECT_LT(Quat::Angle(o.Rotation(), Quat::Euler(0, 90, 0)), 0.1f);
  EXPECT_EQ(body.Velocity(), (Vec3{1, 0, 0}));
}

TEST(Bodies, FrozenRotationKeepsABodyUpright) {
  World w;
  for (bool frozen : {false, true}) {
    GameObject& o = Box(w, frozen ? "Frozen" : "Free", {frozen ? 5.f : 0.f, 0, 0});
    Rigidbody& body = Body(o);
    body.SetUseGravity(false);
    body.SetFreezeRotation(frozen);
    body.SetAngularVelocity({0, 0, 3});
  }
  Steps(w, 20);
  EXPECT_GT(Quat::Angle(w.Find("Free")->Rotation(), Quat::Identity()), 10.f);
  EXPECT_EQ(w.Find("Frozen")->Rotation(), Quat::Identity());
}

// Builds the same tumbling pile in a world and returns where the pieces came to be.
std::vector<Vec3> Pile(World& w) {
  Box(w, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 6; ++i) {
    GameObject& o = Box(w, Concat("Piece", i), {0.3f * float(i % 3), 1.f + 1.1f * float(i), 0.2f * float(i % 2)});
    o.SetRotation(Quat::Euler(0, 17.f * float(i), 5.f * float(i)));
    Body(o);
    pieces.push_back(&o);
  }
  Steps(w, 100);
  std::vector<Vec3> out;
  for (GameObject* o : pieces) out.push_back(o->Position());
  return out;
}

TEST(Bodies, WorldsHaveSeparatePhysicsAndTheSameInputsGiveTheSameResults) {
  World a("a"), b("b");
  PhysicsOf(b).SetGravity({0, 0, 0});
  GameObject& inA = Box(a, "Crate", {0, 3, 0});
  Body(inA);
  GameObject& inB = Box(b, "Crate", {0, 3, 0});
  Body(inB);
  Steps(a, 20);
  Steps(b, 20);
  EXPECT_LT(inA.Position().y, 2.5f);
  EXPECT_EQ(inB.Position().y, 3.f);
  // A ray in one world sees only that world's colliders.
  EXPECT_TRUE(PhysicsOf(a).Raycast({0, 10, 0}, {0, -1, 0}, 20).has_value());
  EXPECT_FALSE(PhysicsOf(b).Raycast({5, 10, 0}, {0, -1, 0}, 20).has_value());

  World c("c"), d("d");
  std::vector<Vec3> first = Pile(c), second = Pile(d);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace physics_test
