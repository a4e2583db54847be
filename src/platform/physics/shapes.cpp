// Bullet shapes of the box, sphere and capsule colliders.
#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/internal.h"

namespace engine::physics_detail {
namespace {

constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;  // Bullet's default, shrunk for thin boxes

float Largest(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::unique_ptr<btCollisionShape> MakeBox(const BoxCollider& box, Vec3 scale) {
  Vec3 s = box.Size();
  btVector3 half(std::max(std::fabs(s.x * scale.x) / 2, kMinExtent), std::max(std::fabs(s.y * scale.y) / 2, kMinExtent),
                 std::max(std::fabs(s.z * scale.z) / 2, kMinExtent));
  auto shape = std::make_unique<btBoxShape>(half);
  // The margin lies inside the box; it must not exceed the box's thinnest half.
  shape->setMargin(std::min(kBoxMargin, half.minAxis() * btScalar(0.5)));
  return shape;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleCollider& capsule, Vec3 scale) {
  float axisScale, radiusScale;
  switch (capsule.Direction()) {
    case CapsuleCollider::Axis::X: axisScale = std::fabs(scale.x); radiusScale = Largest(scale.y, scale.z); break;
    case CapsuleCollider::Axis::Z: axisScale = std::fabs(scale.z); radiusScale = Largest(scale.x, scale.y); break;
    default: axisScale = std::fabs(scale.y); radiusScale = Largest(scale.x, scale.z); break;
  }
  float radius = std::max(std::fabs(capsule.Radius()) * radiusScale, kMinExtent);
  // Bullet's height is the straight part between the two caps.
  float straight = std::max(std::fabs(capsule.Height()) * axisScale - 2 * radius, 0.f);
  switch (capsule.Direction()) {
    case CapsuleCollider::Axis::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case CapsuleCollider::Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default: return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return MakeBox(*box, scale);
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) return MakeCapsule(*capsule, scale);
  float radius = 0.5f;
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) radius = std::fabs(sphere->Radius());
  float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return std::make_unique<btSphereShape>(std::max(radius * largest, kMinExtent));
}

}  // namespace engine::physics_detail
