// Where the service's steps spend their time: Bullet's step against the service's own work.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/physics/scene.h"

namespace physics_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSpin = std::chrono::milliseconds(20);

// Spins on every trigger enter and then asks the physics for a ray after moving an object,
// so that the query has to bring the scene into Bullet from inside a callback.
struct Slow : Component {
  GameObject* moved = nullptr;
  void OnTriggerEnter(Collider&) override {
    const auto end = Clock::now() + kSpin;
    while (Clock::now() < end) {
    }
    moved->SetPosition(moved->Position() + Vec3{0, 0, 1});
    PhysicsOf(world()).Raycast({0, 5, 0}, {0, -1, 0}, 10);
  }
};

double Sum(const StepTimes& t) { return t.bullet + t.Service(); }

TEST(StepTimes, EachSecondGoesToThePartRunningItAndOnlyOnce) {
  World w;
  Physics& physics = PhysicsOf(w);
  Box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& crate = Box(w, "Crate", {0, 0, 0});
  Body(crate).SetUseGravity(false);
  crate.AddComponent<Slow>().moved = &Box(w, "Post", {10, 0, 0});

  const StepTimes before = physics.Times();
  const auto start = Clock::now();
  Steps(w, 1);  // the crate enters the zone: one spin
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const StepTimes after = physics.Times();

  const double spin = std::chrono::duration<double>(kSpin).count();
  EXPECT_GE(after.callbacks - before.callbacks, spin);
  EXPECT_GT(after.bullet, before.bullet);
  EXPECT_GT(after.sync, before.sync);
  // The sync inside the callback is not counted again as callback time, nor the step twice.
  EXPECT_LE(Sum(after) - Sum(before), wall);
  EXPECT_LT(after.bullet - before.bullet + after.sync - before.sync, spin / 2);
}

}  // namespace
}  // namespace physics_test
