#pragma once
// A scene built straight on Bullet, without the physics service: the reference the benchmarks
// measure the service against. It uses what a careful direct user of Bullet would: one shape
// per box size, static objects that sleep, AABBs updated only for objects that move, layers as
// broadphase filters, and sensors as ghost objects that move with their bodies and whose
// broadphase overlaps get a yes/no narrow test, without contact manifolds.
#include <memory>

#include "platform/engine/math.h"

namespace bench_bullet {

using engine::Quat;
using engine::Vec3;

struct Shape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 size;         // a box's whole size
  float radius = 0;  // a sphere's or capsule's
  float height = 0;  // a capsule's, caps included
  int axis = 1;      // a capsule's: 0 x, 1 y, 2 z
};

struct Pose {
  Vec3 position;
  Quat rotation = Quat::Identity();
};

// The layer bits an object is on and those it meets (a broadphase filter group and mask).
struct Filter {
  int group = 1;
  int mask = -1;
};

class BulletBaseline {
 public:
  BulletBaseline();
  ~BulletBaseline();
  BulletBaseline(const BulletBaseline&) = delete;
  BulletBaseline& operator=(const BulletBaseline&) = delete;

  // An object without a body; a trigger one is a sensor that bodies run through.
  void AddStatic(const Shape& shape, const Pose& pose, bool trigger = false, Filter filter = {});
  void AddStaticBox(Vec3 center, Vec3 size, Quat rotation = Quat::Identity());
  // A dynamic body of mass 1 that never turns or sleeps; returns its index. Its parts follow.
  int AddBody(Vec3 position);
  // A solid part joins the body's shape; a trigger part is a sensor riding on the body.
  void AddPart(int body, const Shape& shape, const Pose& local, bool trigger = false, Filter filter = {});
  // A body with one upright capsule centred on its position.
  int AddCapsule(Vec3 center, float radius, float height);

  Vec3 Position(int body) const;
  Vec3 Velocity(int body) const;
  void SetVelocity(int body, Vec3 velocity);

  // One step of the engine's fixed length; then the sensors move with their bodies and every
  // sensor pair is tested.
  void Step();
  // How many sensor pairs touched after the last step.
  int SensorTouches() const;
  // Whether the ray meets anything within the length; the distance to the nearest hit.
  bool Raycast(Vec3 origin, Vec3 direction, float length, float* distance = nullptr) const;
  // How many objects touch the sphere.
  int OverlapSphere(Vec3 center, float radius) const;

 private:
  struct Scene;
  std::unique_ptr<Scene> scene_;
};

}  // namespace bench_bullet
