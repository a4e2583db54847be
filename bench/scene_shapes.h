#pragma once
// A world's physics scene as the physics service sees it, in plain shapes and poses: what the
// Bullet baseline builds to stand for the same scene. Objects without a body are static;
// a body's parts keep their poses relative to it, its triggers riding on it as sensors.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "bullet_baseline.h"
#include "platform/physics.h"

namespace bench_scene {

using bench_bullet::Filter;
using bench_bullet::Pose;
using bench_bullet::Shape;
using engine::Vec3;

struct Part {
  Shape shape;
  Pose pose;  // in the world for a static part, else relative to its body
  bool trigger = false;
  Filter filter;
};

struct Body {
  Vec3 position;
  std::vector<Part> parts;
};

struct SceneShapes {
  std::vector<Part> statics;
  std::vector<Body> bodies;
  int colliders = 0, triggers = 0;
};

inline Shape ShapeOf(const engine::Collider& c) {
  const Vec3 s = c.gameObject().LossyScale();
  const Vec3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  Shape out;
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    out.size = Vec3::Scale(box->Size(), scale);
  } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
    out.kind = Shape::Kind::Capsule;
    out.axis = static_cast<int>(capsule->Direction());
    const float along[] = {scale.x, scale.y, scale.z};
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != out.axis) across = std::max(across, along[i]);
    out.radius = capsule->Radius() * across;
    out.height = std::max(capsule->Height() * along[out.axis], 2 * out.radius);
  } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
    out.kind = Shape::Kind::Sphere;
    out.radius = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
  }
  return out;
}

// The collider's layer as a filter group, the layers it meets as the mask.
inline Filter FilterOf(engine::Physics& physics, const engine::Collider& c) {
  const int layer = std::clamp(c.gameObject().Layer(), 0, engine::kLayerCount - 1);
  Filter f{static_cast<int>(engine::LayerBit(layer)), 0};
  for (int other = 0; other < engine::kLayerCount; ++other)
    if (physics.LayersMeet(layer, other)) f.mask |= static_cast<int>(engine::LayerBit(other));
  return f;
}

inline SceneShapes CaptureScene(engine::World& world) {
  engine::Physics& physics = engine::PhysicsOf(world);
  SceneShapes scene;
  std::map<const engine::Rigidbody*, size_t> bodyIndex;
  for (engine::GameObject* root : world.Roots())
    for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>()) {
      if (!c->IsActiveAndEnabled()) continue;
      ++scene.colliders;
      scene.triggers += c->IsTrigger();
      const engine::GameObject& o = c->gameObject();
      Part part{ShapeOf(*c), {o.TransformPoint(c->Center()), o.Rotation()}, c->IsTrigger(), FilterOf(physics, *c)};
      engine::Rigidbody* r = c->AttachedRigidbody();
      if (!r) {
        scene.statics.push_back(part);
        continue;
      }
      auto [it, added] = bodyIndex.emplace(r, scene.bodies.size());
      const engine::GameObject& bodyObject = r->gameObject();
      if (added) scene.bodies.push_back({bodyObject.Position(), {}});
      const engine::Quat inverse = bodyObject.Rotation().Inverse();
      part.pose = {inverse * (part.pose.position - bodyObject.Position()), inverse * part.pose.rotation};
      scene.bodies[it->second].parts.push_back(part);
    }
  return scene;
}

inline void Build(const SceneShapes& scene, bench_bullet::BulletBaseline& bullet) {
  for (const Part& p : scene.statics) bullet.AddStatic(p.shape, p.pose, p.trigger, p.filter);
  for (const Body& b : scene.bodies) {
    const int body = bullet.AddBody(b.position);
    for (const Part& p : b.parts) bullet.AddPart(body, p.shape, p.pose, p.trigger, p.filter);
  }
}

}  // namespace bench_scene
