// The Bullet world behind the physics service: registration, syncing the scene into Bullet
// and back, and one step.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace engine::physics_detail {
namespace {

constexpr btScalar kStep = btScalar(World::kFixedDeltaTime);

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), ToBt(p.position));
}
Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Drag as a per-step division of the velocity, in Bullet's per-second damping form.
btScalar DampingOf(float drag) {
  if (drag <= 0) return 0;
  return 1 - std::pow(1 / (1 + drag * kStep), 1 / kStep);
}

// Asks the service, for every pair Bullet considers each step, whether the two meet now.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const Impl& impl) : btCollisionDispatcher(config), impl_(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && impl_.ObjectsMeet(a, b);
  }

 private:
  const Impl& impl_;
};

// Keeps pairs that can never meet out of the broadphase: parts of one body, and two objects
// without a body. Both facts hold for a Bullet object's whole life.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->getUserIndex() < 0 || b->getUserIndex() < 0) return true;  // queries
    BodyState* ba = impl_.OwnerBody(a);
    BodyState* bb = impl_.OwnerBody(b);
    return (ba || bb) && ba != bb;
  }

 private:
  const Impl& impl_;
};

// Bullet's hook for the parts of compound shapes: applies the rules to the two colliders.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
  if (!ca || !cb) return true;
  return ca->owner->CollidersMeet(*ca, *cb);
}

}  // namespace

ColliderState::ColliderState(Collider& c, const Impl& impl) : collider(&c), owner(&impl) {}
ColliderState::~ColliderState() = default;

BodyState::BodyState(Rigidbody& r)
    : rigidbody(&r), compound(std::make_unique<btCompoundShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(r.Mass(), nullptr, compound.get());
  object = std::make_unique<btRigidBody>(info);
  object->setUserIndex(kBodyObject);
  object->setUserPointer(this);
}
BodyState::~BodyState() = default;

Impl::Impl() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, 0, 0));  // each body gets its own (per-body gravity switch)
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // A stateless function: the same for every world of the process.
  gCompoundChildShapePairCallback = &ChildShapesMeet;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

Impl::~Impl() {
  for (auto& [id, c] : colliders) {
    Unplace(*c);
    c->collider->physics_ = nullptr;
  }
  for (auto& [id, b] : bodies) {
    RemoveBody(*b);
    b->rigidbody->physics_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
  world.reset();
}

// ---- registration ------------------------------------------------------------------------

void Impl::Register(Collider& c) {
  if (c.id_ == 0) c.id_ = nextColliderId++;
  c.physics_ = this;
  auto state = std::make_unique<ColliderState>(c, *this);
  state->id = c.id_;
  colliders.emplace(c.id_, std::move(state));  // placed at the next sync
}

void Impl::Unregister(Collider& c) {
  c.physics_ = nullptr;
  auto it = colliders.find(c.id_);
  if (it == colliders.end()) return;
  QueueExits(c);
  Unplace(*it->second);
  colliders.erase(it);
}

void Impl::Register(Rigidbody& r) {
  if (r.id_ == 0) r.id_ = nextBodyId++;
  r.physics_ = this;
  bodies.emplace(r.id_, std::make_unique<BodyState>(r));
}

void Impl::Unregister(Rigidbody& r) {
  r.physics_ = nullptr;
  auto it = bodies.find(r.id_);
  if (it == bodies.end()) return;
  BodyState& b = *it->second;
  // Its colliders find their new place (static, or another body) at the next sync.
  for (auto& [id, c] : colliders)
    if (c->body == &b) Unplace(*c);
  RemoveBody(b);
  bodies.erase(it);
}

void Impl::RemoveBody(BodyState& b) {
  if (b.inWorld) world->removeRigidBody(b.object.get());
  b.inWorld = false;
}

// ---- lookups and rules -------------------------------------------------------------------

Rigidbody* Impl::FindBody(const Collider& c) {
  for (const GameObject* o = &c.gameObject(); o; o = o->Parent())
    for (auto& component : o->Components())
      if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->physics_) return r;
  return nullptr;
}

ColliderState* Impl::ColliderAt(const btCollisionObject* object, int child) const {
  switch (object->getUserIndex()) {
    case kColliderObject: return static_cast<ColliderState*>(object->getUserPointer());
    case kBodyObject: {
      auto* b = static_cast<BodyState*>(object->getUserPointer());
      return child >= 0 && child < static_cast<int>(b->children.size()) ? b->children[child] : nullptr;
    }
    default: return nullptr;
  }
}

BodyState* Impl::OwnerBody(const btCollisionObject* object) const {
  switch (object->getUserIndex()) {
    case kColliderObject: return static_cast<ColliderState*>(object->getUserPointer())->body;
    case kBodyObject: return static_cast<BodyState*>(object->getUserPointer());
    default: return nullptr;
  }
}

int Impl::LayerOf(const ColliderState& c) const { return LayerTable::Clamp(c.collider->gameObject().Layer()); }

bool Impl::CollidersMeet(const ColliderState& a, const ColliderState& b) const {
  if (!a.body && !b.body) return false;
  if (a.body == b.body) return false;
  if (!layers.Meet(LayerOf(a), LayerOf(b))) return false;
  if (a.trigger || b.trigger) return true;
  return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

bool Impl::ObjectsMeet(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a->getUserIndex() < 0 || b->getUserIndex() < 0) return true;
  ColliderState* ca = a->getUserIndex() == kColliderObject ? ColliderAt(a, -1) : nullptr;
  ColliderState* cb = b->getUserIndex() == kColliderObject ? ColliderAt(b, -1) : nullptr;
  if (ca && cb) return CollidersMeet(*ca, *cb);
  // A body's compound: its parts are judged one by one (ChildShapesMeet); here only whether
  // anything could be pushed or reported.
  BodyState* ba = OwnerBody(a);
  BodyState* bb = OwnerBody(b);
  if (ba == bb) return false;
  bool trigger = (ca && ca->trigger) || (cb && cb->trigger);
  return trigger || (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

Pose Impl::ColliderPose(const ColliderState& c) {
  const GameObject& o = c.collider->gameObject();
  return {o.TransformPoint(c.collider->Center()), o.Rotation()};
}

Pose Impl::LocalPose(const BodyState& b, const ColliderState& c) {
  Pose body = WorldPose(b.rigidbody->gameObject());
  Pose part = ColliderPose(c);
  Quat inverse = body.rotation.Inverse();
  return {inverse * (part.position - body.position), inverse * part.rotation};
}

// ---- syncing -----------------------------------------------------------------------------

void Impl::Configure(BodyState& b) {
  Rigidbody& r = *b.rigidbody;
  RemoveBody(b);
  btRigidBody& body = *b.object;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (r.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  b.kinematic = r.kinematic_;
  UpdateMass(b);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(r.useGravity_ && !r.kinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
  body.setDamping(DampingOf(r.drag_), DampingOf(r.angularDrag_));
  body.setAngularFactor(btVector3(r.constraints_ & kFreezeRotationX ? 0 : 1, r.constraints_ & kFreezeRotationY ? 0 : 1,
                                  r.constraints_ & kFreezeRotationZ ? 0 : 1));
  if (r.kinematic_) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  world->addRigidBody(&body);
  // Sleeping bodies would stop reporting contacts; the game's scenes are small.
  body.forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.configured = true;
  b.configVersion = r.configVersion_;
}

void Impl::UpdateMass(BodyState& b) {
  btRigidBody& body = *b.object;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btScalar mass = b.rigidbody->Mass();
    btVector3 inertia(mass, mass, mass);
    inertia *= btScalar(0.1);  // a body without solid parts still turns sensibly
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
}

void Impl::CompoundChanged(BodyState& b) {
  b.compound->recalculateLocalAabb();
  UpdateMass(b);
  // Contact points name compound parts by index, and the indices have changed.
  if (b.inWorld && b.object->getBroadphaseHandle())
    world->getPairCache()->cleanProxyFromPairs(b.object->getBroadphaseHandle(), dispatcher.get());
}

void Impl::RebuildShape(ColliderState& c) {
  c.scale = c.collider->gameObject().LossyScale();
  c.shape = MakeShape(*c.collider, c.scale);
  c.shape->setUserPointer(&c);
  c.shapeVersion = c.collider->shapeVersion_;
}

void Impl::Place(ColliderState& c) {
  Rigidbody* r = FindBody(*c.collider);
  c.body = r ? bodies.at(r->id_).get() : nullptr;
  c.trigger = c.collider->IsTrigger();
  if (c.body && !c.trigger) {
    c.pose = LocalPose(*c.body, c);
    c.body->compound->addChildShape(ToBt(c.pose), c.shape.get());
    c.body->children.push_back(&c);
    c.inCompound = true;
    CompoundChanged(*c.body);
  } else {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserIndex(kColliderObject);
    c.object->setUserPointer(&c);
    c.pose = ColliderPose(c);
    c.object->setWorldTransform(ToBt(c.pose));
    world->addCollisionObject(c.object.get());
    c.object->forceActivationState(DISABLE_DEACTIVATION);
  }
  c.placed = true;
}

void Impl::Unplace(ColliderState& c) {
  if (!c.placed) return;
  if (c.inCompound) {
    auto& children = c.body->children;
    auto it = std::find(children.begin(), children.end(), &c);
    int index = static_cast<int>(it - children.begin());
    // Bullet moves the last part into the freed slot; the list follows.
    c.body->compound->removeChildShapeByIndex(index);
    *it = children.back();
    children.pop_back();
    CompoundChanged(*c.body);
  } else {
    world->removeCollisionObject(c.object.get());
    c.object.reset();
  }
  c.placed = false;
  c.inCompound = false;
  c.body = nullptr;
}

void Impl::Sync() {
  for (auto& [id, b] : bodies)
    if (!b->configured || b->configVersion != b->rigidbody->configVersion_) Configure(*b);
  for (auto& [id, c] : colliders) {
    const Collider& collider = *c->collider;
    Rigidbody* r = FindBody(collider);
    BodyState* want = r ? bodies.at(r->id_).get() : nullptr;
    bool shapeStale = !c->shape || c->shapeVersion != collider.shapeVersion_ ||
                      !(c->scale == collider.gameObject().LossyScale());
    if (c->placed && c->body == want && c->trigger == collider.IsTrigger() && !shapeStale) continue;
    Unplace(*c);
    if (shapeStale) RebuildShape(*c);
    Place(*c);
  }
  SyncPoses();
}

void Impl::SyncPoses() {
  for (auto& [id, b] : bodies) {
    Pose pose = WorldPose(b->rigidbody->gameObject());
    if (!(pose == b->synced)) {
      // Kinematic bodies follow their objects; a dynamic one was moved by code: a teleport.
      // A kinematic body keeps its last interpolation pose, from which Bullet derives its
      // velocity for pushing others.
      b->object->setWorldTransform(ToBt(pose));
      if (!b->kinematic) b->object->setInterpolationWorldTransform(ToBt(pose));
      b->synced = pose;
    }
    bool partsMoved = false;
    for (size_t i = 0; i < b->children.size(); ++i) {
      ColliderState& part = *b->children[i];
      Pose local = LocalPose(*b, part);
      if (local == part.pose) continue;
      b->compound->updateChildTransform(static_cast<int>(i), ToBt(local), false);
      part.pose = local;
      partsMoved = true;
    }
    if (partsMoved) b->compound->recalculateLocalAabb();
  }
  for (auto& [id, c] : colliders) {
    if (!c->object) continue;
    Pose pose = ColliderPose(*c);
    if (pose == c->pose) continue;
    c->object->setWorldTransform(ToBt(pose));
    c->pose = pose;
  }
}

void Impl::ApplyPushes() {
  for (auto& [id, b] : bodies) {
    if (b->kinematic) continue;
    Rigidbody& r = *b->rigidbody;
    uint32_t frozen = r.constraints_;
    Vec3 spin = r.angularVelocity_;
    if (frozen & kFreezeRotationX) spin.x = 0;
    if (frozen & kFreezeRotationY) spin.y = 0;
    if (frozen & kFreezeRotationZ) spin.z = 0;
    b->object->setLinearVelocity(ToBt(r.velocity_ + r.pending_));
    b->object->setAngularVelocity(ToBt(spin));
    r.pending_ = {};
  }
}

void Impl::WriteBack() {
  for (auto& [id, b] : bodies) {
    Rigidbody& r = *b->rigidbody;
    r.velocity_ = FromBt(b->object->getLinearVelocity());
    r.angularVelocity_ = FromBt(b->object->getAngularVelocity());
    if (b->kinematic) continue;
    GameObject& o = r.gameObject();
    const btTransform& t = b->object->getWorldTransform();
    o.SetPosition(FromBt(t.getOrigin()));
    o.SetRotation(FromBt(t.getRotation()));
    b->synced = WorldPose(o);  // as the object reads it back, so that only code moves teleport
  }
}

void Impl::Step() {
  if (quitting) return;
  Sync();
  ApplyPushes();
  world->stepSimulation(kStep, 0);  // exactly one step of the engine's fixed length
  WriteBack();
  FindContacts();
  Drain();
}

}  // namespace engine::physics_detail
