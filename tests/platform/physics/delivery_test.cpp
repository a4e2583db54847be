// Who hears a contact: the body a collider's reports reach after the scene around it changed,
// and stay handlers that come along while a pair already touches.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

// A component with none of the physics callbacks: its stays are the default.
struct Quiet : Component {};

// An avatar with a body; its sensor trigger sits on a child. Both record what they hear.
GameObject& Avatar(World& w, const std::string& name, std::vector<std::string>& log) {
  GameObject& avatar = w.CreateObject(name);
  Body(avatar, true);
  avatar.AddComponent<Recorder>(log);
  return avatar;
}

struct BodyChange {
  const char* name;
  // Changes which body the sensor of avatar A rides on, while it stays inside the zone.
  void (*change)(GameObject& sensor, GameObject& avatarA, GameObject& avatarB);
  std::vector<std::string> expected;  // what is heard in the next two steps
};

class SensorBody : public ::testing::TestWithParam<BodyChange> {};

TEST_P(SensorBody, ReportsReachTheBodyTheSensorRidesOnNow) {
  World w;
  std::vector<std::string> log;
  Box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& a = Avatar(w, "A", log);
  GameObject& b = Avatar(w, "B", log);
  GameObject& sensor = Box(w, "Sensor", {0, 0, 0}, Vec3::One(), true);
  sensor.SetParent(&a);
  sensor.AddComponent<Recorder>(log);
  Steps(w, 2);
  ASSERT_EQ(log, (std::vector<std::string>{"Sensor enter Zone @1", "A enter Zone @1", "Sensor stay Zone @2",
                                           "A stay Zone @2"}));
  ASSERT_EQ(sensor.GetComponent<Collider>()->AttachedRigidbody(), a.GetComponent<Rigidbody>());

  log.clear();
  GetParam().change(sensor, a, b);
  Steps(w, 2);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SensorBody,
    ::testing::Values(BodyChange{"MovedToAnotherBody",
                                 [](GameObject& s, GameObject&, GameObject& b) { s.SetParent(&b); },
                                 {"Sensor stay Zone @3", "B stay Zone @3", "Sensor stay Zone @4", "B stay Zone @4"}},
                      // Two colliders without a body never meet: the sensor leaves, and its old body is not told.
                      BodyChange{"BodySwitchedOff",
                                 [](GameObject&, GameObject& a, GameObject&) {
                                   a.GetComponent<Rigidbody>()->SetEnabled(false);
                                 },
                                 {"Sensor exit Zone @3"}},
                      BodyChange{"OwnBodyAdded",
                                 [](GameObject& s, GameObject&, GameObject&) { Body(s, true); },
                                 {"Sensor stay Zone @3", "Sensor stay Zone @4"}},
                      BodyChange{"MovedToTheRoot",
                                 [](GameObject& s, GameObject&, GameObject&) { s.SetParent(nullptr); },
                                 {"Sensor exit Zone @3"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Delivery, AttachedRigidbodyFollowsBodiesSwitchedOnAndOff) {
  World w;
  std::vector<std::string> log;
  GameObject& a = Avatar(w, "A", log);
  GameObject& sensor = Box(w, "Sensor", {0, 0, 0}, Vec3::One(), true);
  sensor.SetParent(&a);
  Collider& collider = *sensor.GetComponent<Collider>();
  Rigidbody& body = *a.GetComponent<Rigidbody>();
  EXPECT_EQ(collider.AttachedRigidbody(), &body);
  a.SetActive(false);
  sensor.SetParent(nullptr);  // a switched-off body does not count, wherever the collider is
  EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
  sensor.SetParent(&a);
  EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
  a.SetActive(true);
  EXPECT_EQ(collider.AttachedRigidbody(), &body);
  Rigidbody& own = Body(sensor);
  EXPECT_EQ(collider.AttachedRigidbody(), &own);
}

TEST(Delivery, StayHandlersAddedWhileAPairTouchesAreCalled) {
  World w;
  std::vector<std::string> log;
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<Quiet>();
  GameObject& avatar = w.CreateObject("Avatar");
  Body(avatar).SetUseGravity(false);
  avatar.AddComponent<Quiet>();
  GameObject& sensor = Box(w, "Sensor", {0, 0, 0}, Vec3::One(), true);
  sensor.SetParent(&avatar);
  Steps(w, 3);  // stays that reach only components without a handler
  ASSERT_EQ(log, std::vector<std::string>{});

  zone.AddComponent<Recorder>(log);
  Steps(w, 1);
  EXPECT_EQ(log, std::vector<std::string>{"Zone stay Sensor @4"});

  log.clear();
  Recorder& onBody = avatar.AddComponent<Recorder>(log);
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone stay Sensor @5", "Avatar stay Zone @5"}));

  log.clear();
  onBody.SetEnabled(false);
  Steps(w, 1);
  onBody.SetEnabled(true);
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone stay Sensor @6", "Zone stay Sensor @7", "Avatar stay Zone @7"}));
}

// Switches its own object off when something enters it.
struct SwitchesOffOnEnter : Component {
  void OnCollisionEnter(Collision&) override { gameObject().SetActive(false); }
  void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};

TEST(Delivery, ASideThatSwitchesItselfOffOnEnterLeavesTheOtherSidesEnter) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "collision");
    World w;
    std::vector<std::string> log;
    // Made first, so that its side of the pair hears first.
    Box(w, "Floor", {0, 0, 0}, {4, 1, 4}, trigger).AddComponent<SwitchesOffOnEnter>();
    GameObject& crate = FloatingCrate(w, "Crate", {0, 0.9f, 0}, log);
    crate.GetComponent<Rigidbody>()->SetVelocity({0, -2, 0});
    Steps(w, 10);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].rfind(trigger ? "Crate enter Floor" : "Crate hit Floor", 0), 0u) << log[0];
    if (trigger) {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[1].rfind("Crate exit Floor", 0), 0u) << log[1];
    }
  }
}

// In its stay, switches another component on, or adds one, or moves an object under a body.
struct StayChanger : Component {
  std::function<void()> change;
  void OnTriggerStay(Collider&) override {
    if (change) change();
    change = nullptr;
  }
};

struct StayChange {
  const char* name;
  // Makes B's stays reach a recorder, from inside A's stay handler.
  void (*change)(GameObject& b, GameObject& carrier, std::vector<std::string>& log);
  const char* heard;  // the first line of the step
};

class StayReach : public ::testing::TestWithParam<StayChange> {};

TEST_P(StayReach, AStayHandlerThatComesAlongEarlierInTheStepHearsThatStepsStay) {
  World w;
  std::vector<std::string> log;
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone.AddComponent<Quiet>();
  GameObject& a = Box(w, "A", {-1, 0, 0}, Vec3::One(), true);
  Body(a, true);
  GameObject& b = Box(w, "B", {1, 0, 0}, Vec3::One(), true);
  b.AddComponent<Recorder>(log).SetEnabled(false);
  Body(b, true);
  GameObject& carrier = w.CreateObject("Carrier");
  carrier.SetPosition({1, 0, 0});
  Body(carrier, true);
  carrier.AddComponent<Recorder>(log);
  Steps(w, 2);  // every pair is in; nothing hears a stay
  ASSERT_EQ(log, std::vector<std::string>{});

  // A's pair with the zone comes before B's: A's stay handler runs first.
  auto& changer = a.AddComponent<StayChanger>();
  changer.change = [&] { GetParam().change(b, carrier, log); };
  Steps(w, 1);
  EXPECT_EQ(log.empty() ? "" : log.front(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Changes, StayReach,
                         ::testing::Values(StayChange{"HandlerSwitchedOn",
                                                      [](GameObject& b, GameObject&, std::vector<std::string>&) {
                                                        b.GetComponent<Recorder>()->SetEnabled(true);
                                                      },
                                                      "B stay Zone @3"},
                                           StayChange{"HandlerAdded",
                                                      [](GameObject& b, GameObject&, std::vector<std::string>& log) {
                                                        b.AddComponent<Recorder>(log);
                                                      },
                                                      "B stay Zone @3"},
                                           StayChange{
                                               "MovedOntoABodyWithAHandler",
                                               [](GameObject& b, GameObject& carrier, std::vector<std::string>&) {
                                                 b.GetComponent<Rigidbody>()->SetEnabled(false);
                                                 b.SetParent(&carrier);
                                               },
                                               "Carrier stay Zone @3"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The same stay reaches the sensor's object and then its body's: a handler the first adds to the
// second hears it.
TEST(Delivery, AStayHandlerAddedToTheBodysObjectByTheSensorsHearsThatStay) {
  World w;
  std::vector<std::string> log;
  Box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true).AddComponent<Quiet>();
  GameObject& avatar = w.CreateObject("Avatar");
  Body(avatar, true);
  avatar.AddComponent<Quiet>();
  GameObject& sensor = Box(w, "Sensor", {0, 0, 0}, Vec3::One(), true);
  sensor.SetParent(&avatar);
  auto& changer = sensor.AddComponent<StayChanger>();
  Steps(w, 2);
  ASSERT_EQ(log, std::vector<std::string>{});

  changer.change = [&] { avatar.AddComponent<Recorder>(log); };
  Steps(w, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"Avatar stay Zone @3", "Avatar stay Zone @4"}));
}

// A stay handler that switches its own collider, or its whole object, off: the components after
// it on the object hear that stay only while they are still active.
TEST(Delivery, AStayHandlerSwitchingItsSideOffLeavesTheRestOfTheStayToWhatIsStillActive) {
  struct Case {
    const char* name;
    void (*off)(GameObject& zone);
    std::vector<std::string> heard;  // in the step it happens
  };
  const std::vector<Case> cases{
      {"collider",
       [](GameObject& z) { z.GetComponent<Collider>()->SetEnabled(false); },
       {"Zone stay Sensor @3", "Zone exit Sensor @3"}},
      {"object", [](GameObject& z) { z.SetActive(false); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    std::vector<std::string> log;
    GameObject& zone = Box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& changer = zone.AddComponent<StayChanger>();
    zone.AddComponent<Recorder>(log);
    GameObject& avatar = w.CreateObject("Avatar");
    Body(avatar, true);
    Box(w, "Sensor", {0, 0, 0}, Vec3::One(), true).SetParent(&avatar);
    Steps(w, 2);
    log.clear();
    changer.change = [&] { c.off(zone); };
    Steps(w, 1);
    EXPECT_EQ(log, c.heard);
  }
}

}  // namespace
}  // namespace physics_test
