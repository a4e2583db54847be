#pragma once
// A scene of static boxes and upright capsules built straight on Bullet, without the physics
// service: the reference the benchmarks measure the service against. It uses what a careful
// direct user of Bullet would: one shape per box size, static objects that sleep, AABBs
// updated only for objects that move.
#include <memory>

#include "platform/engine/math.h"

namespace bench_bullet {

using engine::Quat;
using engine::Vec3;

class BulletBaseline {
 public:
  BulletBaseline();
  ~BulletBaseline();
  BulletBaseline(const BulletBaseline&) = delete;
  BulletBaseline& operator=(const BulletBaseline&) = delete;

  void AddStaticBox(Vec3 center, Vec3 size, Quat rotation = Quat::Identity());
  // A dynamic capsule of mass 1 standing along y that never turns or sleeps; returns its index.
  int AddCapsule(Vec3 center, float radius, float height);
  Vec3 Position(int capsule) const;
  Vec3 Velocity(int capsule) const;
  void SetVelocity(int capsule, Vec3 velocity);

  // One step of the engine's fixed length.
  void Step();
  // Whether the ray meets anything within the length; the distance to the nearest hit.
  bool Raycast(Vec3 origin, Vec3 direction, float length, float* distance = nullptr) const;
  // How many objects touch the sphere.
  int OverlapSphere(Vec3 center, float radius) const;

 private:
  struct Scene;
  std::unique_ptr<Scene> scene_;
};

}  // namespace bench_bullet
