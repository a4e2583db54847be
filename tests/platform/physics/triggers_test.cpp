// Triggers and contacts: the enter/stay/exit timeline, trigger against trigger, switching off
// and on, destroys, callbacks that change the scene, the collision matrix and collision enter.
#include <gtest/gtest.h>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

// Moves its object by a fixed step along x in every FixedUpdate.
struct Mover : Component {
  float step = 0.3f;
  void FixedUpdate() override { gameObject().SetPosition(gameObject().Position() + Vec3{step, 0, 0}); }
};

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& line : log)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

TEST(Triggers, EnterStayAndExitFollowTheOverlapStepByStep) {
  World w;
  std::vector<std::string> log;
  Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Recorder>(log);
  GameObject& walker = Box(w, "Walker", {-5, 0, 0});
  Body(walker, true);
  walker.AddComponent<Mover>();
  walker.AddComponent<Recorder>(log);

  // x after step k is -5 + 0.3k: overlapping (|x| < 1.5) from step 12 to step 21.
  Steps(w, 30);
  std::vector<std::string> expected{"Zone enter Walker @12"};
  for (int k = 13; k <= 21; ++k) expected.push_back(Concat("Zone stay Walker @", k));
  expected.push_back("Zone exit Walker @22");
  EXPECT_EQ(Only(log, "Zone"), expected);
  // The walker's side hears the same, each right after the zone.
  EXPECT_EQ(log.size(), 2 * expected.size());
  EXPECT_EQ(log[1], "Walker enter Zone @12");
}

TEST(Triggers, TriggersMeetTriggersWhenOneHasABody) {
  World w;
  std::vector<std::string> log;
  Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Recorder>(log);
  GameObject& sensor = Box(w, "Sensor", {0.5f, 0, 0}, Vec3::One(), true);
  Body(sensor, true);
  sensor.AddComponent<Recorder>(log);
  // Two colliders without a body never meet.
  Box(w, "Fixture", {-0.5f, 0, 0}, Vec3::One(), true).AddComponent<Recorder>(log);

  Steps(w, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Sensor @1", "Sensor enter Zone @1", "Sensor enter Fixture @1",
                                           "Fixture enter Sensor @1", "Zone stay Sensor @2", "Sensor stay Zone @2",
                                           "Sensor stay Fixture @2", "Fixture stay Sensor @2"}));
}

TEST(Triggers, CollidersWithoutABodyMovedByCodeMeetWhatTheyLandOn) {
  World w;
  std::vector<std::string> log;
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<Recorder>(log);
  GameObject& wall = Box(w, "Wall", {0, 0, 5});
  GameObject& crate = FloatingCrate(w, "Crate", {10, 0, 0}, log);
  Steps(w, 5);  // long at rest: nothing happens
  EXPECT_EQ(log, std::vector<std::string>{});

  zone.SetPosition({10, 0, 0});
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Crate @6", "Crate enter Zone @6"}));
  log.clear();
  wall.SetPosition({10.6f, 0, 0});
  Steps(w, 5);
  EXPECT_EQ(Only(log, "Crate hit"), std::vector<std::string>{"Crate hit Wall @7"});
  EXPECT_LT(crate.Position().x, 9.9f);  // pushed out of the wall
}

// Zones without a body on a holder that code moves: through its parents, read or not between
// moves, and the second zone on one object after the first is switched off.
TEST(Triggers, CollidersWithoutABodyFollowTheirParentsMovedByCode) {
  World w;
  std::vector<std::string> log;
  GameObject& holder = w.CreateObject("Holder");
  GameObject& arm = w.CreateObject("Arm", &holder);
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.SetParent(&arm);
  zone.AddComponent<Recorder>(log);
  auto& second = zone.AddComponent<BoxCollider>();
  second.SetTrigger(true);
  FloatingCrate(w, "Crate", {10, 0, 0}, log);
  Steps(w, 2);
  ASSERT_EQ(log, std::vector<std::string>{});

  holder.SetPosition({5, 0, 0});
  arm.SetLocalPosition({5, 0, 0});  // two moves, the zone's pose unread in between
  Steps(w, 1);
  EXPECT_EQ(Only(log, "Crate enter"), (std::vector<std::string>{"Crate enter Zone @3", "Crate enter Zone @3"}));
  log.clear();
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(w, 1);
  EXPECT_EQ(Only(log, "Crate exit"), std::vector<std::string>{"Crate exit Zone @4"});
  log.clear();
  EXPECT_NEAR(zone.Position().x, 10, 1e-4);  // read between moves this time
  holder.SetPosition({-5, 0, 0});
  Steps(w, 1);
  EXPECT_EQ(Only(log, "Crate exit"), std::vector<std::string>{"Crate exit Zone @5"});
}

// Ways of switching the zone off and on again.
struct SwitchCase {
  const char* name;
  void (*off)(GameObject& zone);
  void (*on)(GameObject& zone);
  bool zoneHearsItsExit;  // its recorder stays switched on
};

class SwitchingTrigger : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchingTrigger, ReportsExitAndThenWhatIsInsideAsEnteringAnew) {
  World w;
  std::vector<std::string> log;
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<Recorder>(log);
  FloatingCrate(w, "Crate", {0, 0, 0}, log);

  Steps(w, 1);
  log.clear();
  GetParam().off(zone);
  Steps(w, 2);
  std::vector<std::string> exits{"Zone exit Crate @2", "Crate exit Zone @2"};
  if (!GetParam().zoneHearsItsExit) exits.erase(exits.begin());
  EXPECT_EQ(log, exits);

  log.clear();
  GetParam().on(zone);
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Crate @4", "Crate enter Zone @4"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchingTrigger,
    ::testing::Values(SwitchCase{"Collider", [](GameObject& z) { z.GetComponent<Collider>()->SetEnabled(false); },
                                 [](GameObject& z) { z.GetComponent<Collider>()->SetEnabled(true); }, true},
                      SwitchCase{"Object", [](GameObject& z) { z.SetActive(false); },
                                 [](GameObject& z) { z.SetActive(true); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Triggers, DestroyingEitherSideReportsExitToTheOther) {
  for (const char* doomed : {"Crate", "Zone"}) {
    World w;
    std::vector<std::string> log;
    std::string seenName;
    Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Recorder>(log);
    FloatingCrate(w, "Crate", {0, 0, 0}, log);
    Steps(w, 1);
    log.clear();

    engine::Destroy(w.Find(doomed));
    Steps(w, 3);
    // The destroy takes effect at the end of the frame, after its physics step; the exit is
    // reported then, while the leaving object still exists, and to the survivor only.
    std::string survivor = std::string(doomed) == "Crate" ? "Zone" : "Crate";
    EXPECT_EQ(log, (std::vector<std::string>{"Zone stay Crate @2", "Crate stay Zone @2",
                                             Concat(survivor, " exit ", doomed, " @2")}))
        << doomed;
  }
}

// Switches off or destroys every object that enters its trigger.
struct Remover : Component {
  bool destroy = false;
  void OnTriggerEnter(Collider& other) override {
    if (destroy)
      engine::Destroy(&other.gameObject());
    else
      other.gameObject().SetActive(false);
  }
};

TEST(Triggers, CallbacksMaySwitchOffOrDestroyWhatTheyMeet) {
  for (bool destroy : {false, true}) {
    World w;
    std::vector<std::string> log;
    GameObject& zone = Box(w, "Zone", {0, 0, 0}, {4, 2, 2}, true);
    zone.AddComponent<Recorder>(log);
    zone.AddComponent<Remover>().destroy = destroy;
    for (int i = 0; i < 3; ++i) FloatingCrate(w, Concat("Crate", i), {1.2f * float(i - 1), 0, 0}, log);
    Steps(w, 3);
    // Switched off, a crate hears nothing more and its exit follows in the same pass.
    // Destroyed, it lives to the end of the frame: it hears its enter, and the zone hears the
    // exit when it goes.
    std::vector<std::string> expected{"Zone enter Crate0 @1", "Zone enter Crate1 @1", "Zone enter Crate2 @1"};
    if (destroy) {
      expected = {"Zone enter Crate0 @1", "Crate0 enter Zone @1", "Zone enter Crate1 @1",
                  "Crate1 enter Zone @1", "Zone enter Crate2 @1", "Crate2 enter Zone @1"};
    }
    for (int i = 0; i < 3; ++i) expected.push_back(Concat("Zone exit Crate", i, " @1"));
    EXPECT_EQ(log, expected) << (destroy ? "destroy" : "switch off");
  }
}

TEST(Contacts, TheCollisionMatrixKeepsIgnoredLayersApart) {
  World w;
  Physics& physics = PhysicsOf(w);
  physics.SetLayerName(8, "Ghost");
  physics.SetLayerName(9, "Floor");
  physics.IgnoreLayerCollision(8, 9);
  EXPECT_FALSE(physics.LayersMeet(9, 8));
  EXPECT_TRUE(physics.LayersMeet(8, 8));

  std::vector<std::string> log;
  Box(w, "Floor", {0, 0, 0}, {20, 1, 20}).SetLayer(9);
  Box(w, "FloorZone", {0, -3, 0}, {20, 1, 20}, true).SetLayer(9);
  GameObject& ghost = Box(w, "Ghost", {0, 3, 0});
  ghost.SetLayer(8);
  Body(ghost);
  ghost.AddComponent<Recorder>(log);
  GameObject& crate = Box(w, "Crate", {5, 3, 0});
  Body(crate);
  crate.AddComponent<Recorder>(log);

  Steps(w, 100);
  EXPECT_LT(ghost.Position().y, -5.f);  // fell through the floor and its zone unnoticed
  EXPECT_NEAR(crate.Position().y, 1.f, 0.03f);
  EXPECT_EQ(Only(log, "Ghost"), std::vector<std::string>{});
  EXPECT_EQ(Only(log, "Crate").size(), 1u);
}

TEST(Contacts, CollisionEnterNamesTheOtherColliderWithItsLayerAndTag) {
  World w;
  std::vector<std::string> log;
  GameObject& ground = Box(w, "Ground", {0, 0, 0}, {10, 1, 10});
  ground.SetLayer(8);
  ground.SetTag("Floor");
  auto& groundRecorder = ground.AddComponent<Recorder>(log);
  GameObject& crate = Box(w, "Crate", {0, 2, 0});
  crate.SetTag("Player");
  Rigidbody& body = Body(crate);
  auto& crateRecorder = crate.AddComponent<Recorder>(log);

  Steps(w, 100);
  ASSERT_EQ(crateRecorder.collisions.size(), 1u);
  const Collision& hit = crateRecorder.collisions[0];
  EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
  EXPECT_EQ(hit.gameObject, &ground);
  EXPECT_EQ(hit.Layer(), 8);
  EXPECT_EQ(hit.Tag(), "Floor");
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_GT(hit.normal.y, 0.9f);  // from the ground up into the crate
  EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);

  ASSERT_EQ(groundRecorder.collisions.size(), 1u);
  EXPECT_EQ(groundRecorder.collisions[0].rigidbody, &body);
  EXPECT_EQ(groundRecorder.collisions[0].Tag(), "Player");
  EXPECT_LT(groundRecorder.collisions[0].normal.y, -0.9f);
}

TEST(Contacts, CallbacksReachTheBodysObjectForColliderOnChildren) {
  World w;
  std::vector<std::string> log;
  Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& avatar = w.CreateObject("Avatar");
  Body(avatar).SetUseGravity(false);
  avatar.AddComponent<Recorder>(log);
  GameObject& sensor = Box(w, "Sensor", {0, 0, 0}, Vec3::One(), true);
  sensor.SetParent(&avatar);
  sensor.AddComponent<Recorder>(log);

  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Sensor enter Zone @1", "Avatar enter Zone @1"}));
}

}  // namespace
}  // namespace physics_test
