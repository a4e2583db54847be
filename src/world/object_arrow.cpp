/*
 * Turns an arrow toward its target and moves its scale toward v at a steady rate until it is small
 * enough to destroy. A step that finds no target is spent on picking one.
 */
#include "world/object_arrow.h"

#include <cmath>

#include "core/main_manager.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// The turn whose forward axis runs along `toward`.
engine::Quat LookAlong(engine::Vec3 toward) {
  float flat = std::sqrt(toward.x * toward.x + toward.z * toward.z);
  // x comes first, so heading 0 is +z: a toward of (1, 0, 0) gives 90.
  float heading = std::atan2(toward.x, toward.z) * kRadToDeg;
  float pitch = -std::atan2(toward.y, flat) * kRadToDeg;
  return engine::Quat::Euler(pitch, heading, 0);
}

}  // namespace

void Object_Arrow::FixedUpdate() {
  if (!target) {
    PickTarget();
    return;
  }
  engine::GameObject& self = gameObject();
  engine::Vec3 toward = target->Position() - self.Position();
  if (engine::Vec3::Dot(toward, toward) > 0) self.SetRotation(LookAlong(toward));
  engine::Vec3 scale = self.LocalScale();
  engine::Vec3 left = v - scale;
  float distance = left.Length();
  float stepLength = kShrinkSpeed * static_cast<float>(engine::World::kFixedDeltaTime);
  // The last step lands on v exactly, which also keeps a zero distance out of the division.
  scale = distance <= stepLength ? v : scale + left * (stepLength / distance);
  self.SetLocalScale(scale);
  // Only x is tested, so v.x must lie below kGoneScale for the arrow to go this way.
  if (scale.x < kGoneScale) engine::Destroy(&self);
}

void Object_Arrow::PickTarget() {
  engine::GameObject* survivors = MainManager::Get(&MainManager::L_Human);
  size_t count = survivors ? survivors->ChildCount() : 0;
  if (count == 0) {
    engine::Destroy(&gameObject());
    return;
  }
  target = survivors->Child(static_cast<size_t>(world().Rng().Range(0, static_cast<int>(count))));
}
