// Bullet shapes of the box, sphere and capsule colliders, and the cache that shares them.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/physics/internal.h"

namespace engine::physics_detail {
namespace {

constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;  // Bullet's default, shrunk for thin boxes

float Largest(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// What a shape is made from: two colliders with the same key share one shape.
struct ShapeKey {
  enum class Kind { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };
  Kind kind;
  float a = 0, b = 0, c = 0;  // a box's half extents; a sphere's radius; a capsule's radius and straight part
  friend auto operator<=>(const ShapeKey&, const ShapeKey&) = default;
};

ShapeKey BoxKey(const BoxCollider& box, Vec3 scale) {
  Vec3 s = box.Size();
  return {ShapeKey::Kind::Box, std::max(std::fabs(s.x * scale.x) / 2, kMinExtent),
          std::max(std::fabs(s.y * scale.y) / 2, kMinExtent), std::max(std::fabs(s.z * scale.z) / 2, kMinExtent)};
}

ShapeKey CapsuleKey(const CapsuleCollider& capsule, Vec3 scale) {
  float axisScale, radiusScale;
  ShapeKey::Kind kind;
  switch (capsule.Direction()) {
    case CapsuleCollider::Axis::X:
      axisScale = std::fabs(scale.x), radiusScale = Largest(scale.y, scale.z), kind = ShapeKey::Kind::CapsuleX;
      break;
    case CapsuleCollider::Axis::Z:
      axisScale = std::fabs(scale.z), radiusScale = Largest(scale.x, scale.y), kind = ShapeKey::Kind::CapsuleZ;
      break;
    default:
      axisScale = std::fabs(scale.y), radiusScale = Largest(scale.x, scale.z), kind = ShapeKey::Kind::CapsuleY;
      break;
  }
  float radius = std::max(std::fabs(capsule.Radius()) * radiusScale, kMinExtent);
  // Bullet's height is the straight part between the two caps.
  float straight = std::max(std::fabs(capsule.Height()) * axisScale - 2 * radius, 0.f);
  return {kind, radius, straight};
}

ShapeKey KeyOf(const Collider& c, Vec3 scale) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return BoxKey(*box, scale);
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) return CapsuleKey(*capsule, scale);
  float radius = 0.5f;
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) radius = std::fabs(sphere->Radius());
  float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return {ShapeKey::Kind::Sphere, std::max(radius * largest, kMinExtent)};
}

std::unique_ptr<btCollisionShape> Build(const ShapeKey& s) {
  switch (s.kind) {
    case ShapeKey::Kind::Box: {
      auto shape = std::make_unique<btBoxShape>(btVector3(s.a, s.b, s.c));
      // The margin lies inside the box; it must not exceed the box's thinnest half.
      shape->setMargin(std::min(kBoxMargin, std::min({s.a, s.b, s.c}) * 0.5f));
      return shape;
    }
    case ShapeKey::Kind::CapsuleX:
      return std::make_unique<btCapsuleShapeX>(s.a, s.b);
    case ShapeKey::Kind::CapsuleY:
      return std::make_unique<btCapsuleShape>(s.a, s.b);
    case ShapeKey::Kind::CapsuleZ:
      return std::make_unique<btCapsuleShapeZ>(s.a, s.b);
    case ShapeKey::Kind::Sphere:
      break;
  }
  return std::make_unique<btSphereShape>(s.a);
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) { return Build(KeyOf(c, scale)); }

struct ShapeCache::Entries {
  std::map<ShapeKey, std::weak_ptr<btCollisionShape>> byKey;
  size_t sweepAt = 64;  // drops the entries of shapes no longer used when the map grows past this
};

ShapeCache::ShapeCache() : entries_(std::make_unique<Entries>()) {}
ShapeCache::~ShapeCache() = default;

std::shared_ptr<btCollisionShape> ShapeCache::Get(const Collider& c, Vec3 scale) {
  auto& map = entries_->byKey;
  ShapeKey key = KeyOf(c, scale);
  std::weak_ptr<btCollisionShape>& entry = map[key];
  if (auto shape = entry.lock()) return shape;
  std::shared_ptr<btCollisionShape> shape = Build(key);
  entry = shape;
  if (map.size() >= entries_->sweepAt) {
    std::erase_if(map, [](const auto& e) { return e.second.expired(); });
    entries_->sweepAt = std::max<size_t>(64, map.size() * 2);
  }
  return shape;
}

}  // namespace engine::physics_detail
