// Triggers touch by their shapes' surfaces: each pair of a static trigger and a kinematic body
// is placed a little apart or a little into each other, across faces, edges and corners, and
// reports an enter exactly when the shapes reach each other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

using AddShape = std::function<void(GameObject&)>;

AddShape BoxOf(Vec3 size) {
  return [size](GameObject& o) { o.AddComponent<BoxCollider>().SetSize(size); };
}
AddShape SphereOf(float radius) {
  return [radius](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(radius); };
}
AddShape CapsuleOf(float radius, float height, CapsuleCollider::Axis axis = CapsuleCollider::Axis::Y) {
  return [=](GameObject& o) {
    auto& c = o.AddComponent<CapsuleCollider>();
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(axis);
  };
}

struct ShapePair {
  const char* name;
  AddShape trigger;  // at the origin
  AddShape other;    // on a kinematic body
  Vec3 at;
  Quat rotation;
  bool touches;
};

void PrintTo(const ShapePair& p, std::ostream* os) { *os << p.name; }

class TriggerShapes : public ::testing::TestWithParam<ShapePair> {};

TEST_P(TriggerShapes, TouchWhenTheSurfacesMeet) {
  const ShapePair& p = GetParam();
  World w;
  std::vector<std::string> log;
  GameObject& zone = w.CreateObject("Zone");
  p.trigger(zone);
  zone.GetComponent<Collider>()->SetTrigger(true);
  zone.AddComponent<Recorder>(log);
  GameObject& other = w.CreateObject("Other");
  other.SetPosition(p.at);
  other.SetRotation(p.rotation);
  p.other(other);
  Body(other, true);
  Steps(w, 1);
  EXPECT_EQ(!log.empty() && log.front() == "Zone enter Other @1", p.touches) << ::testing::PrintToString(log);
}

const float kDiagonal = std::sqrt(0.5f);     // a unit vector's share along two axes
const Quat kTurned = Quat::Euler(0, 45, 0);  // about y

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerShapes,
    ::testing::Values(
        // Unit boxes, face to face along x: centres 1 apart touch.
        ShapePair{"BoxFaceApart", BoxOf(Vec3::One()), BoxOf(Vec3::One()), {1.02f, 0, 0}, Quat::Identity(), false},
        ShapePair{"BoxFaceInto", BoxOf(Vec3::One()), BoxOf(Vec3::One()), {0.98f, 0, 0}, Quat::Identity(), true},
        // A box turned 45 degrees about y reaches sqrt(0.5) along x with its edge.
        ShapePair{
            "BoxEdgeApart", BoxOf(Vec3::One()), BoxOf(Vec3::One()), {0.5f + kDiagonal + 0.02f, 0, 0}, kTurned, false},
        ShapePair{
            "BoxEdgeInto", BoxOf(Vec3::One()), BoxOf(Vec3::One()), {0.5f + kDiagonal - 0.02f, 0, 0}, kTurned, true},
        // Beside a box's vertical edge, along the diagonal: the corner is square, not rounded.
        ShapePair{"SphereAtEdgeApart",
                  BoxOf(Vec3::One()),
                  SphereOf(0.5f),
                  {0.5f + 0.52f * kDiagonal, 0, 0.5f + 0.52f * kDiagonal},
                  Quat::Identity(),
                  false},
        ShapePair{"SphereAtEdgeInto",
                  BoxOf(Vec3::One()),
                  SphereOf(0.5f),
                  {0.5f + 0.48f * kDiagonal, 0, 0.5f + 0.48f * kDiagonal},
                  Quat::Identity(),
                  true},
        // An upright capsule (radius 0.4, straight part 1) beside a box's edge.
        ShapePair{"CapsuleAtEdgeApart",
                  BoxOf(Vec3::One()),
                  CapsuleOf(0.4f, 1.8f),
                  {0.5f + 0.42f * kDiagonal, 0, 0.5f + 0.42f * kDiagonal},
                  Quat::Identity(),
                  false},
        ShapePair{"CapsuleAtEdgeInto",
                  BoxOf(Vec3::One()),
                  CapsuleOf(0.4f, 1.8f),
                  {0.5f + 0.38f * kDiagonal, 0, 0.5f + 0.38f * kDiagonal},
                  Quat::Identity(),
                  true},
        // Its lower cap over a box's top corner.
        ShapePair{"CapsuleOverCornerApart", BoxOf(Vec3::One()), CapsuleOf(0.4f, 1.8f),
                  Vec3{0.5f, 0.5f, 0.5f} + Vec3{1, 1, 1} * (0.42f / std::sqrt(3.f)) + Vec3{0, 0.5f, 0},
                  Quat::Identity(), false},
        ShapePair{"CapsuleOverCornerInto", BoxOf(Vec3::One()), CapsuleOf(0.4f, 1.8f),
                  Vec3{0.5f, 0.5f, 0.5f} + Vec3{1, 1, 1} * (0.38f / std::sqrt(3.f)) + Vec3{0, 0.5f, 0},
                  Quat::Identity(), true},
        // A capsule lying along x, across an upright one, 0.8 between their axes when touching.
        ShapePair{"CapsulesCrossedApart",
                  CapsuleOf(0.4f, 1.8f),
                  CapsuleOf(0.4f, 1.8f, CapsuleCollider::Axis::X),
                  {0, 0, 0.82f},
                  Quat::Identity(),
                  false},
        ShapePair{"CapsulesCrossedInto",
                  CapsuleOf(0.4f, 1.8f),
                  CapsuleOf(0.4f, 1.8f, CapsuleCollider::Axis::X),
                  {0, 0, 0.78f},
                  Quat::Identity(),
                  true},
        ShapePair{"SphereOnCapsuleCapApart",
                  CapsuleOf(0.4f, 1.8f),
                  SphereOf(0.3f),
                  {0, 0.5f + 0.72f, 0},
                  Quat::Identity(),
                  false},
        ShapePair{"SphereOnCapsuleCapInto",
                  CapsuleOf(0.4f, 1.8f),
                  SphereOf(0.3f),
                  {0, 0.5f + 0.68f, 0},
                  Quat::Identity(),
                  true}),
    [](const ::testing::TestParamInfo<ShapePair>& pair) { return std::string(pair.param.name); });

// A trigger meets a body's solid parts one by one: only the part that reaches it counts, and
// the body's own triggers ride along at their place on it.
TEST(TriggerShapes, MeetABodysPartsAndRidersWhereTheySit) {
  World w;
  std::vector<std::string> log;
  GameObject& zone = Box(w, "Zone", {0, 0, 0}, Vec3::One(), true);
  zone.AddComponent<Recorder>(log);
  GameObject& body = w.CreateObject("Body");
  body.SetPosition({0, 0, 3});
  Body(body, true);
  body.AddComponent<SphereCollider>().SetRadius(0.4f);  // far from the zone
  GameObject& arm = w.CreateObject("Arm", &body);
  arm.SetLocalPosition({0, 0, -2.3f});  // reaches 0.2 into the zone with its radius
  arm.AddComponent<SphereCollider>().SetRadius(0.4f);
  GameObject& probe = w.CreateObject("Probe", &body);
  probe.SetLocalPosition({0, 0, -3.2f});  // inside the zone, then out as the body moves
  auto& sensor = probe.AddComponent<BoxCollider>();
  sensor.SetSize({0.2f, 0.2f, 0.2f});
  sensor.SetTrigger(true);

  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Arm @1", "Zone enter Probe @1"}));
  log.clear();
  body.SetPosition({0, 0, 2.5f});  // the arm goes deeper in; the probe has passed through the zone
  Steps(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone stay Arm @2", "Zone exit Probe @2"}));
}

}  // namespace
}  // namespace physics_test
