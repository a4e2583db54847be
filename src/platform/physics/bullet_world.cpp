// The Bullet world behind the physics service: registration, syncing the scene into Bullet
// and back, and one step.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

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
  Dispatcher(btCollisionConfiguration* config, Impl& impl) : btCollisionDispatcher(config), impl_(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && impl_.ObjectsMeet(a, b);
  }
  Impl& Service() const { return impl_; }

 private:
  Impl& impl_;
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

// The collider in an object of its own of the pair Bullet is working on. Bullet's hook for the
// parts of compound shapes is told only the two shapes, and the shapes of such colliders are
// shared; a compound part's shape is its own and names its part.
thread_local const ColliderState* tPairCollider = nullptr;

const ColliderState* OwnCollider(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderObject ? static_cast<const ColliderState*>(o->getUserPointer()) : nullptr;
}

// A pair with a trigger only needs a yes or a no: it is tested here, at the poses the step's
// contacts are found at, and gets no contact points from Bullet.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* objectA = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* objectB = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const ColliderState* a = OwnCollider(objectA);
  const ColliderState* b = OwnCollider(objectB);
  if ((a && a->trigger) || (b && b->trigger)) {
    static_cast<Dispatcher&>(dispatcher).Service().TestTriggerPair(*objectA, *objectB);
    return;
  }
  tPairCollider = a ? a : b;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  tPairCollider = nullptr;
}

// Bullet's hook for the parts of compound shapes: applies the rules to the two colliders.
// Queries (no pair at work) see every part.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
  if (!ca)
    ca = tPairCollider;
  else if (!cb)
    cb = tPairCollider;
  if (!ca || !cb) return true;
  return ca->owner->CollidersMeet(*ca, *cb);
}

}  // namespace

ColliderState::ColliderState(Collider& c, const Impl& impl) : collider(&c), owner(&impl) {}
ColliderState::~ColliderState() = default;

BodyState::BodyState(Rigidbody& r) : rigidbody(&r), compound(std::make_unique<btCompoundShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(r.Mass(), nullptr, compound.get());
  object = std::make_unique<btRigidBody>(info);
  object->setUserIndex(kBodyObject);
  object->setUserPointer(this);
}
BodyState::~BodyState() = default;

bool BodyState::Direct() const { return object->getCollisionShape() != compound.get(); }

Impl::Impl() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  dispatcher->setNearCallback(&NearCallback);
  // Pairs are looked for once a step, tree against tree, as the step begins, instead of for
  // each moved object as its bounds change: every step moves each body and each trigger that
  // rides on one, and the contacts are only worked out in the step anyway.
  auto dbvt = std::make_unique<btDbvtBroadphase>();
  dbvt->m_deferedcollide = true;
  broadphase = std::move(dbvt);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, 0, 0));  // each body gets its own (per-body gravity switch)
  // Colliders without a body sleep: the step leaves their bounds alone, and the sync updates
  // the bounds of whatever it moves.
  world->setForceUpdateAllAabbs(false);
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
  BodySwitched();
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
  state->slot = watched.size();
  watched.push_back(state.get());
  colliders.emplace(c.id_, std::move(state));  // placed at the next sync
  restage.push_back(c.id_);
  structureDirty = true;
}

void Impl::Unregister(Collider& c) {
  c.physics_ = nullptr;
  auto it = colliders.find(c.id_);
  if (it == colliders.end()) return;
  QueueExits(c);
  ColliderState& state = *it->second;
  Unplace(state);
  watched[state.slot] = watched.back();
  watched[state.slot]->slot = state.slot;
  watched.pop_back();
  colliders.erase(it);
}

void Impl::Register(Rigidbody& r) {
  if (r.id_ == 0) r.id_ = nextBodyId++;
  r.physics_ = this;
  BodySwitched();
  bodies.emplace(r.id_, std::make_unique<BodyState>(r));
  // The colliders on its object and below may belong to it now.
  std::vector<const GameObject*> open{&r.gameObject()};
  while (!open.empty()) {
    const GameObject* o = open.back();
    open.pop_back();
    for (auto& component : o->Components())
      if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->physics_ == this) restage.push_back(c->id_);
    for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->Child(i));
  }
  structureDirty = outersStale = posesStale = true;
}

void Impl::Unregister(Rigidbody& r) {
  r.physics_ = nullptr;
  BodySwitched();
  auto it = bodies.find(r.id_);
  if (it == bodies.end()) return;
  BodyState& b = *it->second;
  // Its colliders find their new place (static, or another body) at the next sync.
  for (auto* parts : {&b.children, &b.riders}) {
    std::vector<ColliderState*> leaving = *parts;
    for (ColliderState* c : leaving) {
      Unplace(*c);
      restage.push_back(c->id);
    }
  }
  RemoveBody(b);
  for (auto& [otherId, other] : bodies)
    if (other->outer == &b) other->outer = other.get();  // until the next sync resolves them
  bodies.erase(it);
  structureDirty = outersStale = true;
}

void Impl::ShapeChanged(const Collider& c) {
  restage.push_back(c.id_);
  structureDirty = true;
}

void Impl::Replace(const Collider& c) {
  auto it = colliders.find(c.id_);
  if (it == colliders.end()) return;
  it->second->replace = true;
  ShapeChanged(c);
}

void Impl::RemoveBody(BodyState& b) {
  if (b.inWorld) world->removeRigidBody(b.object.get());
  b.inWorld = false;
}

// ---- lookups and rules -------------------------------------------------------------------

// Whether the parents between the collider and the body it found (or the root) are the same.
bool Impl::SamePath(const Collider& c) {
  const GameObject* o = &c.gameObject();
  for (const GameObject* was : c.bodyPath_) {
    if (o != was) return false;
    o = o->Parent();
  }
  return c.body_ || !o;  // without a body, the walk went up to the root
}

Rigidbody* Impl::FindBody(const Collider& c) {
  // Every contact callback and every sync after a change of parents asks: the answer is kept
  // until a parent on its way up changes or a body is switched on or off anywhere, the only
  // things that change it.
  const uint64_t hierarchy = GameObject::HierarchyClock();
  const uint64_t switches = bodySwitches.load(std::memory_order_relaxed);
  if (c.bodyFoundAt_.bodySwitches == switches && (c.bodyFoundAt_.hierarchy == hierarchy || SamePath(c))) {
    c.bodyFoundAt_.hierarchy = hierarchy;
    return c.body_;
  }
  c.body_ = nullptr;
  c.bodyPath_.clear();
  for (const GameObject* o = &c.gameObject(); o && !c.body_; o = o->Parent()) {
    c.bodyPath_.push_back(o);
    for (auto& component : o->Components())
      if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->physics_) {
        c.body_ = r;
        break;
      }
  }
  c.bodyFoundAt_ = {hierarchy, switches};
  return c.body_;
}

void Impl::BodySwitched() { bodySwitches.fetch_add(1, std::memory_order_relaxed); }

ColliderState* Impl::ColliderAt(const btCollisionObject* object, int child) const {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<ColliderState*>(object->getUserPointer());
    case kBodyObject: {
      auto* b = static_cast<BodyState*>(object->getUserPointer());
      if (b->Direct()) return b->children.front();
      return child >= 0 && child < static_cast<int>(b->children.size()) ? b->children[child] : nullptr;
    }
    default:
      return nullptr;
  }
}

BodyState* Impl::OwnerBody(const btCollisionObject* object) const {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<ColliderState*>(object->getUserPointer())->body;
    case kBodyObject:
      return static_cast<BodyState*>(object->getUserPointer());
    default:
      return nullptr;
  }
}

int Impl::LayerOf(const ColliderState& c) const { return LayerTable::Clamp(c.collider->gameObject().Layer()); }

bool Impl::Ignored(const Collider& a, const Collider& b) {
  for (const Ref<Collider>& r : a.ignored_)
    if (r.Get() == &b) return true;
  return false;
}

bool Impl::CollidersMeet(const ColliderState& a, const ColliderState& b) const {
  if (!a.body && !b.body) return false;
  if (a.body && b.body && a.body->outer == b.body->outer) return false;  // one object tree
  if (!layers.Meet(LayerOf(a), LayerOf(b))) return false;
  if (Ignored(*a.collider, *b.collider)) return false;
  if (a.trigger || b.trigger) return true;
  return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

ColliderState* Impl::SoleCollider(const btCollisionObject* object) const {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<ColliderState*>(object->getUserPointer());
    case kBodyObject: {
      auto* b = static_cast<BodyState*>(object->getUserPointer());
      return b->Direct() ? b->children.front() : nullptr;
    }
    default:
      return nullptr;
  }
}

bool Impl::ObjectsMeet(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a->getUserIndex() < 0 || b->getUserIndex() < 0) return true;
  ColliderState* ca = SoleCollider(a);
  ColliderState* cb = SoleCollider(b);
  if (ca && cb) return CollidersMeet(*ca, *cb);
  // A body's compound: its parts are judged one by one (ChildShapesMeet); here only whether
  // anything could be pushed. Pairs with a trigger never come here (NearCallback).
  BodyState* ba = OwnerBody(a);
  BodyState* bb = OwnerBody(b);
  if (ba && bb && ba->outer == bb->outer) return false;
  return (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

Pose Impl::ColliderPose(const ColliderState& c) {
  const GameObject& o = c.collider->gameObject();
  return {o.TransformPoint(c.collider->Center()), o.Rotation()};
}

Pose Impl::LocalPose(const BodyState& b, const ColliderState& c) {
  const GameObject& o = c.collider->gameObject();
  if (&o == &b.rigidbody->gameObject()) return {Vec3::Scale(o.LossyScale(), c.collider->Center()), Quat::Identity()};
  Pose body = WorldPose(b.rigidbody->gameObject());
  Pose part = ColliderPose(c);
  Quat inverse = body.rotation.Inverse();
  return {inverse * (part.position - body.position), inverse * part.rotation};
}

// ---- structure ---------------------------------------------------------------------------

void Impl::Configure(BodyState& b) {
  Rigidbody& r = *b.rigidbody;
  RemoveBody(b);
  btRigidBody& body = *b.object;
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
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
  ChooseShape(b);
  UpdateMass(b);
  // Contact points name compound parts by index, and the indices have changed.
  if (b.inWorld && b.object->getBroadphaseHandle()) {
    ForgetPairs(*b.object);
    AabbChanged(*b.object);
  }
}

// A body whose one solid part sits at its object's own pose collides with that part's shape
// itself: Bullet's compound machinery would cost a good share of a step.
void Impl::ChooseShape(BodyState& b) {
  btCollisionShape* want = b.compound.get();
  if (b.children.size() == 1 && b.children.front()->pose == Pose{}) want = b.children.front()->shape.get();
  if (b.object->getCollisionShape() == want) return;
  ForgetPairs(*b.object);  // Bullet's pair algorithms are made for the old shape
  b.object->setCollisionShape(want);
  AabbChanged(*b.object);
}

void Impl::AabbChanged(btCollisionObject& object) {
  if (object.getBroadphaseHandle()) world->updateSingleAabb(&object);
}

namespace {

// What the shape's getAabb works out, for the shapes the service makes (riders move every step).
void KeepReach(ColliderState& c) {
  const btCollisionShape& shape = *c.shape;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      c.reach = ColliderState::Reach::Turned;
      c.halfReach = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& capsule = static_cast<const btCapsuleShape&>(shape);
      c.reach = ColliderState::Reach::Turned;
      c.halfReach = btVector3(capsule.getRadius(), capsule.getRadius(), capsule.getRadius());
      c.halfReach[capsule.getUpAxis()] = capsule.getRadius() + capsule.getHalfHeight();
      return;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      c.reach = ColliderState::Reach::Fixed;
      c.halfReach = btVector3(shape.getMargin(), shape.getMargin(), shape.getMargin());
      return;
    default:
      c.reach = ColliderState::Reach::AskShape;
  }
}

void BoundsAt(const ColliderState& c, const btTransform& at, btVector3& low, btVector3& high) {
  switch (c.reach) {
    case ColliderState::Reach::Turned: {
      const btMatrix3x3 turned = at.getBasis().absolute();
      const btVector3 extent = c.halfReach.dot3(turned[0], turned[1], turned[2]);
      low = at.getOrigin() - extent;
      high = at.getOrigin() + extent;
      return;
    }
    case ColliderState::Reach::Fixed:
      low = at.getOrigin() - c.halfReach;
      high = at.getOrigin() + c.halfReach;
      return;
    case ColliderState::Reach::AskShape:
      break;
  }
  c.shape->getAabb(at, low, high);
}

}  // namespace

void Impl::BoundsChanged(ColliderState& c) {
  constexpr btScalar kSlack = btScalar(0.3);  // a few steps of a running avatar
  btCollisionObject& object = *c.object;
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  btVector3 low, high;
  BoundsAt(c, object.getWorldTransform(), low, high);
  c.shapeMin = FromBt(low);
  c.shapeMax = FromBt(high);
  const btVector3 had = ToBt(c.boundsMin), hadHigh = ToBt(c.boundsMax);
  if (c.bounded && had.x() <= low.x() && had.y() <= low.y() && had.z() <= low.z() && high.x() <= hadHigh.x() &&
      high.y() <= hadHigh.y() && high.z() <= hadHigh.z())
    return;
  // Ahead of a steady move the bounds reach as far again as it went since they were last set.
  const btVector3 centre = (low + high) * btScalar(0.5);
  const btVector3 moved = c.bounded ? centre - ToBt(c.boundsCentre) : btVector3(0, 0, 0);
  for (int axis = 0; axis < 3; ++axis) (moved[axis] > 0 ? high : low)[axis] += moved[axis];
  const btVector3 slack(kSlack, kSlack, kSlack);
  low -= slack;
  high += slack;
  broadphase->setAabb(proxy, low, high, dispatcher.get());
  c.bounded = true;
  c.boundsCentre = FromBt(centre);
  c.boundsMin = FromBt(low);
  c.boundsMax = FromBt(high);
}

void Impl::ForgetPairs(btCollisionObject& object) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
    world->getPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
}

void Impl::Place(ColliderState& c, BodyState* body) {
  c.body = body;
  c.trigger = c.collider->IsTrigger();
  c.shapeVersion = c.collider->shapeVersion_;
  c.replace = false;
  if (c.body && !c.trigger) {
    c.shape = MakeShape(*c.collider, c.scale);
    c.shape->setUserPointer(&c);
    c.pose = LocalPose(*c.body, c);
    c.body->compound->addChildShape(ToBt(c.pose), c.shape.get());
    c.body->children.push_back(&c);
    c.inCompound = true;
    CompoundChanged(*c.body);
  } else {
    c.shape = shapes.Get(*c.collider, c.scale);
    KeepReach(c);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserIndex(kColliderObject);
    c.object->setUserPointer(&c);
    c.object->setWorldTransform(ToBt(ColliderPose(c)));
    world->addCollisionObject(c.object.get());
    btVector3 low, high;
    c.shape->getAabb(c.object->getWorldTransform(), low, high);
    c.shapeMin = FromBt(low);
    c.shapeMax = FromBt(high);
    c.bounded = false;
    c.onBodyKnown = false;
    // Sleeping, so that the step leaves its bounds alone: the sync updates them when it moves.
    // Its pairs are still looked at every step (a trigger's by TestTriggerPair; a solid one
    // without a body meets only bodies, which are awake).
    c.object->forceActivationState(ISLAND_SLEEPING);
    if (c.body)
      c.body->riders.push_back(&c);
    else
      ListMoves(c);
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
    if (c.body)
      std::erase(c.body->riders, &c);
    else
      StopListingMoves(c);
    if (c.rideQueued) std::erase(riding, &c);
    c.rideQueued = false;
    world->removeCollisionObject(c.object.get());
    c.object.reset();
  }
  c.shape.reset();
  c.placed = false;
  c.inCompound = false;
  c.body = nullptr;
}

// Places the collider anew when its body, kind, shape or scale has changed.
void Impl::Restage(ColliderState& c) {
  const Collider& collider = *c.collider;
  Rigidbody* r = FindBody(collider);
  BodyState* want = r ? bodies.at(r->id_).get() : nullptr;
  Vec3 scale = collider.gameObject().LossyScale();
  if (c.placed && !c.replace && c.body == want && c.trigger == collider.IsTrigger() &&
      c.shapeVersion == collider.shapeVersion_ && c.scale == scale)
    return;
  Unplace(c);
  c.scale = scale;
  Place(c, want);
}

void Impl::ResolveOuters() {
  nested = false;
  for (auto& [id, b] : bodies) {
    BodyState* outer = b.get();
    for (const GameObject* o = b->rigidbody->gameObject().Parent(); o; o = o->Parent())
      for (auto& component : o->Components())
        if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->physics_ == this)
          outer = bodies.at(r->id_).get();
    if (outer != b->outer) {
      // Bullet keeps the contacts it found between the two trees.
      ForgetPairs(*b->object);
      for (ColliderState* c : b->riders) ForgetPairs(*c->object);
      b->outer = outer;
    }
    nested = nested || outer != b.get();
  }
  outersStale = false;
}

void Impl::SyncStructure() {
  structureDirty = false;
  for (auto& [id, b] : bodies)
    if (!b->configured || b->configVersion != b->rigidbody->configVersion_) Configure(*b);
  const uint64_t hierarchy = GameObject::HierarchyClock();
  const bool reparented = hierarchy != resolvedHierarchy;
  resolvedHierarchy = hierarchy;
  std::vector<uint64_t> queued;
  queued.swap(restage);
  if (reparented || outersStale) ResolveOuters();
  if (reparented) {
    // Any collider may have a new body: look at all of them.
    for (auto& [id, c] : colliders) Restage(*c);
    return;
  }
  // In id order, as a full pass would go.
  std::sort(queued.begin(), queued.end());
  queued.erase(std::unique(queued.begin(), queued.end()), queued.end());
  for (uint64_t id : queued)
    if (auto it = colliders.find(id); it != colliders.end()) Restage(*it->second);
}

// ---- poses -------------------------------------------------------------------------------

namespace {

// Whether the object or a parent has been moved since the transform clock read `since`.
bool MovedSince(const GameObject& object, uint64_t since) {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o->TransformStamp() > since) return true;
  return false;
}

}  // namespace

void Impl::Sync() {
  const bool structure = structureDirty || GameObject::HierarchyClock() != resolvedHierarchy;
  if (!structure && !posesStale && GameObject::TransformClock() == syncedClock && riding.empty()) return;
  Charged charged(clock, times.sync);
  if (structure) SyncStructure();
  if (posesStale || GameObject::TransformClock() != syncedClock || !riding.empty()) SyncPoses();
}

bool Impl::SyncBodyPose(BodyState& b) {
  b.poseStale = false;
  Pose pose = WorldPose(b.rigidbody->gameObject());
  if (pose == b.synced) return false;
  // Kinematic bodies follow their objects; a dynamic one was moved by code: a teleport.
  // A kinematic body keeps its last interpolation pose, from which Bullet derives its
  // velocity for pushing others.
  b.object->setWorldTransform(ToBt(pose));
  if (!b.kinematic) b.object->setInterpolationWorldTransform(ToBt(pose));
  b.synced = pose;
  if (!stepping) AabbChanged(*b.object);  // the step works out the bounds of every body anyway
  return true;
}

void Impl::QueueRiders(BodyState& b) {
  for (ColliderState* c : b.riders)
    if (!c->rideQueued) {
      c->rideQueued = true;
      riding.push_back(c);
    }
}

// A collider without a body is looked at when its object is listed as moved, instead of by a
// walk up its parents' transform stamps every sync.
void Impl::ListMoves(ColliderState& c) { c.collider->gameObject().ListPoseChanges(&movedStatics); }

ColliderState* Impl::PlacedWithoutBody(const Component& component) const {
  auto* c = dynamic_cast<const Collider*>(&component);
  if (!c || c->physics_ != this) return nullptr;
  auto it = colliders.find(c->id_);
  return it != colliders.end() && it->second->placed && !it->second->body ? it->second.get() : nullptr;
}

// Its object stays listed while another collider without a body is placed on it.
void Impl::StopListingMoves(ColliderState& c) {
  c.poseListed = false;
  GameObject& object = c.collider->gameObject();
  for (auto& component : object.Components())
    if (ColliderState* other = PlacedWithoutBody(*component); other && other != &c) return;
  object.ListPoseChanges(nullptr);
  std::erase(movedStatics, &object);
}

// The colliders without a body on the objects listed as moved are looked at in the scan of moves.
void Impl::MarkListedMoves() {
  for (const GameObject* object : movedStatics)
    for (auto& component : object->Components())
      if (ColliderState* c = PlacedWithoutBody(*component)) c->poseListed = true;
  movedStatics.clear();
}

// Whether a collider on a body sits where it sat on it: nothing between its object and the
// body's (the body's own excluded) moved, and the body's scale is as it was.
bool Impl::MovesAsBodyDoes(const ColliderState& c, uint64_t since) const {
  if (!c.body || c.body->rescaled) return false;
  const GameObject* bodyObject = &c.body->rigidbody->gameObject();
  for (const GameObject* o = &c.collider->gameObject(); o != bodyObject; o = o->Parent())
    if (!o || o->TransformStamp() > since) return false;
  return true;
}

// A trigger on a body that moved goes with it, keeping its place on the body's Bullet object.
// If something between the two moved too, the scan of moves places it anew after this.
void Impl::RideAlong(ColliderState& c) {
  if (!c.placed) return;
  if (!c.onBodyKnown) {
    std::vector<BodyState*> none;  // a rider is no compound part
    SyncColliderPose(c, none);
    return;
  }
  const btTransform at = c.body->object->getWorldTransform() * c.onBody;
  if (at == c.object->getWorldTransform()) return;
  c.object->setWorldTransform(at);
  BoundsChanged(c);
}

// Brings one collider in line with its object's pose: a part of a compound into its place in
// the body, any other collider to its place in the world.
void Impl::SyncColliderPose(ColliderState& c, std::vector<BodyState*>& reshaped) {
  if (!c.placed) return;
  if (!(c.collider->gameObject().LossyScale() == c.scale)) {
    restage.push_back(c.id);  // a new size: a new shape
    structureDirty = true;
    return;
  }
  if (c.inCompound) {
    Pose local = LocalPose(*c.body, c);
    if (local == c.pose) return;
    auto index = std::find(c.body->children.begin(), c.body->children.end(), &c) - c.body->children.begin();
    c.body->compound->updateChildTransform(static_cast<int>(index), ToBt(local), false);
    c.pose = local;
    if (std::find(reshaped.begin(), reshaped.end(), c.body) == reshaped.end()) reshaped.push_back(c.body);
    return;
  }
  const btTransform at = ToBt(ColliderPose(c));
  if (c.body) {
    c.onBody = c.body->object->getWorldTransform().inverseTimes(at);
    c.onBodyKnown = true;
  }
  if (at == c.object->getWorldTransform()) return;
  c.object->setWorldTransform(at);
  BoundsChanged(c);
}

// Bodies first, then the triggers riding on those that moved, then whatever else moved: a
// collider on a body is looked at in the scan only when something between it and its body
// moved, as its place in the body (a compound part) or on it (a rider) holds otherwise; one
// without a body when its object was listed as moved. The scan keeps its order, the colliders'.
void Impl::SyncPoses() {
  const uint64_t since = syncedClock;
  syncedClock = GameObject::TransformClock();
  posesStale = false;
  for (auto& [id, b] : bodies) {
    b->rescaled = false;
    if (!b->poseStale && !MovedSince(b->rigidbody->gameObject(), since)) continue;
    if (SyncBodyPose(*b)) QueueRiders(*b);
    const Vec3 scale = b->rigidbody->gameObject().LossyScale();
    b->rescaled = !(scale == b->scale);
    b->scale = scale;
  }
  // Riders lie scattered in memory and each is cheap to place: the loop would wait on its
  // reads unless the next few are fetched ahead.
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < riding.size(); ++i) {
    if (i + kAhead < riding.size()) __builtin_prefetch(riding[i + kAhead]);
    if (i + kAhead / 2 < riding.size())
      if (const btCollisionObject* next = riding[i + kAhead / 2]->object.get()) __builtin_prefetch(next);
    ColliderState* c = riding[i];
    c->rideQueued = false;
    RideAlong(*c);
  }
  riding.clear();
  std::vector<BodyState*> reshaped;
  MarkListedMoves();
  if (since != syncedClock)
    for (ColliderState* watch : watched) {
      ColliderState& c = *watch;
      if (c.body ? MovesAsBodyDoes(c, since) : !std::exchange(c.poseListed, false)) continue;
      SyncColliderPose(c, reshaped);
    }
  for (BodyState* b : reshaped) {
    b->compound->recalculateLocalAabb();
    ChooseShape(*b);
    AabbChanged(*b->object);
  }
  // A collider that changed size is placed anew, with its new shape.
  if (structureDirty) SyncStructure();
}

// ---- the step ----------------------------------------------------------------------------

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

// The triggers riding on a body are not moved here: the next sync moves them, once, with
// whatever else moved them in between. When nothing else moved since the step's sync, the
// bodies' own moves need no scan, unless a body lies below another one, which then moves
// with its parent in the scene but not in Bullet.
void Impl::WriteBack() {
  const bool inLine = !nested && syncedClock == GameObject::TransformClock();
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
    QueueRiders(*b);
  }
  if (inLine) syncedClock = GameObject::TransformClock();
}

void Impl::Step() {
  if (quitting) return;
  stepping = true;
  Sync();
  stepping = false;
  double* outside = clock.Switch(&times.writeBack);
  ApplyPushes();
  clock.Switch(&times.bullet);
  triggerTouches.clear();
  world->stepSimulation(kStep, 0);  // exactly one step of the engine's fixed length
  clock.Switch(&times.writeBack);
  WriteBack();
  clock.Switch(&times.contacts);
  FindContacts();
  clock.Switch(&times.callbacks);
  Drain();  // callbacks catch what their handlers throw
  clock.Switch(outside);
}

}  // namespace engine::physics_detail
