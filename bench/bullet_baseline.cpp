// The direct Bullet reference scene of the benchmarks.
#include "bullet_baseline.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/engine.h"

namespace bench_bullet {
namespace {

// Bullet keeps contact points a little before shapes touch; the service counts this close.
constexpr btScalar kTouchDistance = btScalar(0.005);
constexpr int kStatic = -1;  // the user index of an object without a body

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), ToBt(p.position));
}

bool IsGhost(const btCollisionObject* o) { return o->getInternalType() == btCollisionObject::CO_GHOST_OBJECT; }

// Sensors get no contact manifolds: their pairs are tested after the step.
struct SolidDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  // Refusing a pair here only spares the contact manifold. The pair stays in the broadphase cache,
  // and the ghost's own overlap list still holds it for TestSensors.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return !IsGhost(a) && !IsGhost(b) && btCollisionDispatcher::needsCollision(a, b);
  }
};

// Layers as filter bits; objects without a body never pair, nor do the parts of one body.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both directions must agree. With group 2, mask 1 against group 1, mask 4, the second test
    // passes (1 & 1) but the first gives 2 & 4 = 0, so the pair is dropped.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    // Two statics share -1, and a body shares its index with its own sensors, so one comparison
    // drops both cases. The index must be set before an object is added to the world, because
    // adding it can create pairs and call this filter at once.
    int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex();
    int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
    return a != b;
  }
};

// Whether two shapes touch: a yes/no answer of Bullet's GJK on their cores, their margins
// added, part by part for a compound.
bool Touch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
  // Only the second shape is unpacked; the first is cast straight to a convex one, so callers must
  // pass a single box, sphere or capsule there. An empty compound, from a body with sensors only,
  // touches nothing.
  if (b->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(b);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      if (Touch(a, ta, compound->getChildShape(i), tb * compound->getChildTransform(i))) return true;
    return false;
  }
  auto* ca = static_cast<const btConvexShape*>(a);
  auto* cb = static_cast<const btConvexShape*>(b);
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;  // inside
  // The distance is between the cores, and a sphere's core is its centre with the radius as
  // margin. Spheres of radius 0.5 and 0.3 with centres 0.804 apart touch, since 0.804 <= 0.5 + 0.3
  // + 0.005.
  return r.distance <= ca->getMargin() + cb->getMargin() + kTouchDistance;
}

// Counts the objects whose contact points reach into the query shape.
struct TouchCount : btCollisionWorld::ContactResultCallback {
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const btCollisionObject* other =
        a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
    // One object can report several points, and a compound reports them for several parts.
    // Comparing with the last object alone is enough because contactTest finishes one object
    // before it starts the next. A positive distance is still a gap and does not count.
    if (p.getDistance() <= 0 && other != last) {
      last = other;
      ++count;
    }
    return 0;
  }
  const btCollisionObject* query = nullptr;
  const btCollisionObject* last = nullptr;
  int count = 0;
};

}  // namespace

// Owns the Bullet world and everything in it. Parts are collected first; Build then turns each
// Body into a rigid body, once, while statics and ghosts enter the world as soon as they are
// added.
struct BulletBaseline::Scene {
  struct Body {
    btTransform start;
    std::vector<std::pair<btCollisionShape*, btTransform>> solids;
    Filter filter{0, 0};  // of its solid parts together
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> object;
  };
  struct Ghost {
    std::unique_ptr<btGhostObject> object;
    int body;
    btTransform local;
    Filter filter;
  };

  // The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so they
  // are declared before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  SolidDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btGhostPairCallback ghostPairs;
  LayerFilter layers;
  std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<Body> bodies;
  std::vector<Ghost> ghosts;
  bool built = false;
  int touches = 0;

  // The objects are declared after the world and so die before it. Taking them out first keeps the
  // world from reaching dead objects in its own destructor. A body has no object yet if the scene
  // was never used.
  ~Scene() {
    for (auto& o : statics) world.removeCollisionObject(o.get());
    for (auto& g : ghosts) world.removeCollisionObject(g.object.get());
    for (auto& b : bodies)
      if (b.object) world.removeRigidBody(b.object.get());
  }

  btCollisionShape* MakeShape(const Shape& s) {
    if (s.kind == Shape::Kind::Box) {
      // Boxes of exactly equal size share one shape; spheres and capsules get a new one each time.
      // The scene owns them all, and the returned pointer stays valid when the containers grow.
      auto& box = boxShapes[{s.size.x, s.size.y, s.size.z}];
      if (!box) box = std::make_unique<btBoxShape>(ToBt(s.size * 0.5f));
      return box.get();
    }
    std::unique_ptr<btCollisionShape> shape;
    // Bullet wants the length between the cap centres. Height 1.8 with radius 0.3 gives 1.2;
    // height 0.5 with the same radius would give -0.1 and is raised to 0, which leaves a ball.
    const float between = std::max(s.height - 2 * s.radius, 0.f);
    if (s.kind == Shape::Kind::Sphere)
      shape = std::make_unique<btSphereShape>(s.radius);
    else if (s.axis == 0)
      shape = std::make_unique<btCapsuleShapeX>(s.radius, between);
    else if (s.axis == 2)
      shape = std::make_unique<btCapsuleShapeZ>(s.radius, between);
    else
      shape = std::make_unique<btCapsuleShape>(s.radius, between);
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }

  void AddGhost(btCollisionShape* shape, const btTransform& at, int body, const btTransform& local, Filter filter) {
    auto ghost = std::make_unique<btGhostObject>();
    ghost->setCollisionShape(shape);
    ghost->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ghost->setWorldTransform(at);
    ghost->setUserIndex(body);
    // The ghost's own place in the list, read before it is pushed; TestSensors uses it to count a
    // pair of ghosts once.
    ghost->setUserIndex2(static_cast<int>(ghosts.size()));
    world.addCollisionObject(ghost.get(), filter.group, filter.mask);
    // The step leaves it alone: it is moved with its body, and its bounds with it.
    ghost->forceActivationState(ISLAND_SLEEPING);
    ghosts.push_back({std::move(ghost), body, local, filter});
  }

  // The bodies are made once all their parts are known, before the first use.
  Scene& Ready() {
    if (!built) Build();
    return *this;
  }

  // A body's shape: its one solid part when that sits at the body's own pose, else a compound.
  void Build() {
    // Runs only once, so every body and solid part must be added before the first step, ray,
    // overlap, position or velocity call. A body added later would have no Bullet object.
    built = true;
    for (int k = 0; k < static_cast<int>(bodies.size()); ++k) {
      Body& b = bodies[k];
      b.compound = std::make_unique<btCompoundShape>();
      for (auto& [shape, local] : b.solids) b.compound->addChildShape(local, shape);
      btCollisionShape* shape = b.compound.get();
      // The comparison is exact: a single part with any offset keeps the compound, which carries
      // that offset.
      if (b.solids.size() == 1 && b.solids.front().second == btTransform::getIdentity()) shape = b.solids.front().first;
      // Stands in for a body with sensors only, whose compound has no parts to compute an inertia
      // from.
      btVector3 inertia(0.1f, 0.1f, 0.1f);
      if (!b.solids.empty()) shape->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
      // There is no motion state, so the start pose is given here and Position reads the pose from
      // the body itself.
      info.m_startWorldTransform = b.start;
      b.object = std::make_unique<btRigidBody>(info);
      b.object->setAngularFactor(btVector3(0, 0, 0));
      b.object->setUserIndex(k);
      // A body without solid parts still has group 0 and mask 0, so it pairs with nothing; its
      // ghosts carry their own filters.
      world.addRigidBody(b.object.get(), b.filter.group, b.filter.mask);
      // Setting a velocity does not wake a Bullet body, so one that had fallen asleep would ignore
      // SetVelocity.
      b.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    for (Ghost& g : ghosts)
      if (g.body != kStatic) MoveWithBody(g);
  }

  void MoveWithBody(Ghost& g) {
    // The local pose is applied in the body's frame: a body at (2, 0, 0) with a sensor at (0, 1,
    // 0) puts the ghost at (2, 1, 0), as bodies never turn.
    g.object->setWorldTransform(bodies[g.body].object->getWorldTransform() * g.local);
    world.updateSingleAabb(g.object.get());
  }

  // Every sensor pair once: a ghost's overlaps, but not another ghost's that comes earlier.
  void TestSensors() {
    touches = 0;
    for (Ghost& g : ghosts) {
      const btTransform& at = g.object->getWorldTransform();
      // The list holds objects whose bounds overlap or recently did, so it is only a set of
      // candidates; Touch decides.
      for (int i = 0; i < g.object->getNumOverlappingObjects(); ++i) {
        const btCollisionObject* other = g.object->getOverlappingObject(i);
        // Two ghosts appear in each other's lists. Ghosts 2 and 5 are tested when 2 is visited and
        // skipped when 5 is. Solid objects have no such list and are never skipped.
        if (IsGhost(other) && other->getUserIndex2() < g.object->getUserIndex2()) continue;
        // The ghost goes first because its shape is never a compound, while a body's may be.
        touches += Touch(g.object->getCollisionShape(), at, other->getCollisionShape(), other->getWorldTransform());
      }
    }
  }
};

BulletBaseline::BulletBaseline() : scene_(std::make_unique<Scene>()) {
  scene_->world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet now refreshes the bounds of active objects only. Statics and ghosts are forced asleep
  // and cost nothing here, which is why MoveWithBody must update a ghost's bounds itself.
  scene_->world.setForceUpdateAllAabbs(false);
  // This callback fills the ghosts' overlap lists; without it they stay empty and no sensor touch
  // is counted. It and the filter are set before any object is added, so that no pair escapes
  // them.
  scene_->world.getPairCache()->setInternalGhostPairCallback(&scene_->ghostPairs);
  scene_->world.getPairCache()->setOverlapFilterCallback(&scene_->layers);
}

BulletBaseline::~BulletBaseline() = default;

void BulletBaseline::AddStatic(const Shape& shape, const Pose& pose, bool trigger, Filter filter) {
  btCollisionShape* s = scene_->MakeShape(shape);
  if (trigger) return scene_->AddGhost(s, ToBt(pose), kStatic, btTransform::getIdentity(), filter);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(s);
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  object->setWorldTransform(ToBt(pose));
  object->setUserIndex(kStatic);
  scene_->world.addCollisionObject(object.get(), filter.group, filter.mask);
  object->forceActivationState(ISLAND_SLEEPING);
  scene_->statics.push_back(std::move(object));
}

void BulletBaseline::AddStaticBox(Vec3 center, Vec3 size, Quat rotation) {
  Shape box;
  box.size = size;
  AddStatic(box, {center, rotation});
}

int BulletBaseline::AddBody(Vec3 position) {
  Scene::Body b;
  b.start = btTransform(btQuaternion::getIdentity(), ToBt(position));
  scene_->bodies.push_back(std::move(b));
  return static_cast<int>(scene_->bodies.size()) - 1;
}

void BulletBaseline::AddPart(int body, const Shape& shape, const Pose& local, bool trigger, Filter filter) {
  Scene::Body& b = scene_->bodies[body];
  btCollisionShape* s = scene_->MakeShape(shape);
  if (trigger) return scene_->AddGhost(s, b.start * ToBt(local), body, ToBt(local), filter);
  b.solids.emplace_back(s, ToBt(local));
  // The parts' bits are merged, so the body is filtered as a whole. Parts with group 1, mask 4 and
  // group 2, mask 8 make a body with group 3, mask 12, and either part then meets what the other
  // does.
  b.filter.group |= filter.group;
  b.filter.mask |= filter.mask;
}

int BulletBaseline::AddCapsule(Vec3 center, float radius, float height) {
  int body = AddBody(center);
  Shape capsule;
  capsule.kind = Shape::Kind::Capsule;
  capsule.radius = radius;
  capsule.height = height;
  AddPart(body, capsule, {});
  return body;
}

Vec3 BulletBaseline::Position(int body) const {
  return FromBt(scene_->Ready().bodies[body].object->getWorldTransform().getOrigin());
}

Vec3 BulletBaseline::Velocity(int body) const {
  return FromBt(scene_->Ready().bodies[body].object->getLinearVelocity());
}

void BulletBaseline::SetVelocity(int body, Vec3 velocity) {
  scene_->Ready().bodies[body].object->setLinearVelocity(ToBt(velocity));
}

void BulletBaseline::Step() {
  // With 0 as the maximum number of substeps Bullet advances by exactly the given time in one
  // step, with no remainder carried over and no interpolated poses.
  scene_->Ready().world.stepSimulation(btScalar(engine::World::kFixedDeltaTime), 0);
  // The ghosts follow only after the bodies have moved; otherwise the sensor tests would see them
  // one step behind.
  for (Scene::Ghost& g : scene_->ghosts)
    if (g.body != kStatic) scene_->MoveWithBody(g);
  scene_->TestSensors();
}

int BulletBaseline::SensorTouches() const { return scene_->touches; }

bool BulletBaseline::Raycast(Vec3 origin, Vec3 direction, float length, float* distance) const {
  // The direction must have unit length, or the ray would not end at the given length and the
  // reported distance would be wrong.
  btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  hit.m_collisionFilterGroup = hit.m_collisionFilterMask = -1;  // every layer
  scene_->Ready().world.rayTest(from, to, hit);
  // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 10 is 2.5. On a miss the
  // caller's value is left as it was.
  if (hit.hasHit() && distance) *distance = hit.m_closestHitFraction * length;
  return hit.hasHit();
}

int BulletBaseline::OverlapSphere(Vec3 center, float radius) const {
  btSphereShape sphere(radius);
  // The query object never joins the world, so it can live on the stack and leaves no pairs
  // behind.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  TouchCount touching;
  touching.query = &query;
  scene_->Ready().world.contactTest(&query, touching);
  return touching.count;
}

}  // namespace bench_bullet
