// The direct Bullet reference scene of the benchmarks.
#include "bullet_baseline.h"

#include <btBulletDynamicsCommon.h>

#include <map>
#include <tuple>
#include <vector>

#include "platform/engine.h"

namespace bench_bullet {
namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

struct BulletBaseline::Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btCapsuleShape>> capsuleShapes;
  std::vector<std::unique_ptr<btRigidBody>> capsules;

  ~Scene() {
    for (auto& o : statics) world.removeCollisionObject(o.get());
    for (auto& b : capsules) world.removeRigidBody(b.get());
  }
};

BulletBaseline::BulletBaseline() : scene_(std::make_unique<Scene>()) {
  scene_->world.setGravity(btVector3(0, -9.81f, 0));
  scene_->world.setForceUpdateAllAabbs(false);
}

BulletBaseline::~BulletBaseline() = default;

void BulletBaseline::AddStaticBox(Vec3 center, Vec3 size, Quat rotation) {
  auto& shape = scene_->boxShapes[{size.x, size.y, size.z}];
  if (!shape) shape = std::make_unique<btBoxShape>(ToBt(size * 0.5f));
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(shape.get());
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  object->setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(center)));
  scene_->world.addCollisionObject(object.get());
  object->forceActivationState(ISLAND_SLEEPING);
  scene_->statics.push_back(std::move(object));
}

int BulletBaseline::AddCapsule(Vec3 center, float radius, float height) {
  auto shape = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
  btVector3 inertia;
  shape->calculateLocalInertia(1, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBt(center));
  auto body = std::make_unique<btRigidBody>(info);
  body->setAngularFactor(btVector3(0, 0, 0));
  scene_->world.addRigidBody(body.get());
  body->forceActivationState(DISABLE_DEACTIVATION);
  scene_->capsuleShapes.push_back(std::move(shape));
  scene_->capsules.push_back(std::move(body));
  return static_cast<int>(scene_->capsules.size()) - 1;
}

Vec3 BulletBaseline::Position(int capsule) const {
  return FromBt(scene_->capsules[capsule]->getWorldTransform().getOrigin());
}

Vec3 BulletBaseline::Velocity(int capsule) const { return FromBt(scene_->capsules[capsule]->getLinearVelocity()); }

void BulletBaseline::SetVelocity(int capsule, Vec3 velocity) {
  scene_->capsules[capsule]->setLinearVelocity(ToBt(velocity));
}

void BulletBaseline::Step() { scene_->world.stepSimulation(btScalar(engine::World::kFixedDeltaTime), 0); }

bool BulletBaseline::Raycast(Vec3 origin, Vec3 direction, float length, float* distance) const {
  btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  scene_->world.rayTest(from, to, hit);
  if (hit.hasHit() && distance) *distance = hit.m_closestHitFraction * length;
  return hit.hasHit();
}

namespace {

// Counts the objects whose contact points reach into the query shape.
struct TouchCount : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* last = nullptr;
  int count = 0;
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const btCollisionObject* other =
        a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
    if (p.getDistance() <= 0 && other != last) {
      last = other;
      ++count;
    }
    return 0;
  }
  const btCollisionObject* query = nullptr;
};

}  // namespace

int BulletBaseline::OverlapSphere(Vec3 center, float radius) const {
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  TouchCount touching;
  touching.query = &query;
  scene_->world.contactTest(&query, touching);
  return touching.count;
}

}  // namespace bench_bullet
