// Triggers riding on a body: wherever the step, code or both move the body and the objects
// between it and the trigger, Bullet sees the trigger where its object is.
#include <gtest/gtest.h>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

// What code does to the rider's tree in every FixedUpdate, before the step.
enum class Move { None, TurnBody, TeleportBody, SwingArm, TurnBodyAndSwingArm };

struct Puppeteer : Component {
  Move move = Move::None;
  GameObject* arm = nullptr;
  int frame = 0;
  void FixedUpdate() override {
    ++frame;
    GameObject& body = gameObject();
    if (move == Move::TurnBody || move == Move::TurnBodyAndSwingArm)
      body.SetRotation(Quat::Euler(0, 17.f * float(frame), 0));
    if (move == Move::TeleportBody && frame % 3 == 0) body.SetPosition(body.Position() + Vec3{0, 0, 2});
    if (move == Move::SwingArm || move == Move::TurnBodyAndSwingArm)
      arm->SetLocalPosition({0, 0.5f * float(frame % 4), 1});
  }
};

struct RiderCase {
  const char* name;
  Move move;
};

class Riders : public ::testing::TestWithParam<RiderCase> {};

TEST_P(Riders, BulletSeesTheTriggerWhereItsObjectIs) {
  World w;
  Physics& physics = PhysicsOf(w);
  GameObject& avatar = Box(w, "Avatar", {0, 0, 0});
  Rigidbody& body = Body(avatar);
  body.SetUseGravity(false);
  body.SetFreezeRotation(true);
  body.SetVelocity({10, 0, 0});  // a fifth of a metre a step
  GameObject& arm = w.CreateObject("Arm", &avatar);
  arm.SetLocalPosition({0, 0, 1});
  GameObject& probe = Box(w, "Probe", {}, Vec3::One() * 0.2f, true);
  probe.SetParent(&arm, false);
  probe.SetLocalPosition({1, 0, 0});
  auto& puppeteer = avatar.AddComponent<Puppeteer>();
  puppeteer.move = GetParam().move;
  puppeteer.arm = &arm;

  auto found = [&](Vec3 at) {
    for (Collider* c : physics.OverlapSphere(at, 0.05f))
      if (&c->gameObject() == &probe) return true;
    return false;
  };
  for (int step = 1; step <= 12; ++step) {
    Steps(w, 1);
    const Vec3 at = probe.Position();
    EXPECT_TRUE(found(at)) << "step " << step;
    // The box reaches 0.1 from its centre: a sphere 0.3 off does not touch it.
    for (Vec3 off : {Vec3{0.3f, 0, 0}, Vec3{-0.3f, 0, 0}, Vec3{0, 0.3f, 0}, Vec3{0, 0, 0.3f}, Vec3{0, 0, -0.3f}})
      EXPECT_FALSE(found(at + off)) << "step " << step << " off " << off.x << "," << off.y << "," << off.z;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, Riders,
                         ::testing::Values(RiderCase{"StepOnly", Move::None}, RiderCase{"TurnBody", Move::TurnBody},
                                           RiderCase{"TeleportBody", Move::TeleportBody},
                                           RiderCase{"SwingArm", Move::SwingArm},
                                           RiderCase{"TurnBodyAndSwingArm", Move::TurnBodyAndSwingArm}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace physics_test
