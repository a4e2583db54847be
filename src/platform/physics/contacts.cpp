// Contacts after a step: which colliders touch, what began, lasted and ended, and the
// delivery of the callbacks.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/physics/internal.h"
#include "platform/physics/overlap.h"

namespace engine::physics_detail {
namespace {

Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }

// The bounds of what a Bullet object stands for as of now: a collider's own shape (the
// broadphase has larger ones for it), or a body's as the step has just worked them out.
void BoundsOf(const btCollisionObject& object, btVector3& low, btVector3& high) {
  if (object.getUserIndex() == kColliderObject) {
    auto& c = *static_cast<const ColliderState*>(object.getUserPointer());
    low = ToBt(c.shapeMin);
    high = ToBt(c.shapeMax);
    return;
  }
  low = object.getBroadphaseHandle()->m_aabbMin;
  high = object.getBroadphaseHandle()->m_aabbMax;
}

// Calls f(collider, its shape, the shape's world transform) for each collider a Bullet object
// stands for: its own collider, or the solid parts of a body.
template <class F>
void EachPart(const btCollisionObject& object, F&& f) {
  if (object.getUserIndex() == kColliderObject) {
    auto& c = *static_cast<ColliderState*>(object.getUserPointer());
    f(c, *object.getCollisionShape(), object.getWorldTransform());
    return;
  }
  if (object.getUserIndex() != kBodyObject) return;
  auto& b = *static_cast<BodyState*>(object.getUserPointer());
  if (b.Direct()) {
    f(*b.children.front(), *object.getCollisionShape(), object.getWorldTransform());
    return;
  }
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
    f(*b.children[static_cast<size_t>(i)], *b.compound->getChildShape(i),
      object.getWorldTransform() * b.compound->getChildTransform(i));
}

// Calls f on the components listed at the end of `scratch` from `begin` on, then gives the
// list back; calls made from inside f extend it and give back in turn. A component destroyed or
// switched off by an earlier call is skipped, and for a stay one whose stay handler is known to
// do nothing. The world frees components only in its own destroy passes, never while a handler
// runs, so the listed pointers hold through the calls. They sit on the receiver's object or on
// one above it: while the receiver is switched on (`receiverOn()`), those are all active.
template <class On, class F>
void CallListed(std::vector<Component*>& scratch, size_t begin, bool stay, On&& receiverOn, F&& f) {
  const size_t end = scratch.size();
  for (size_t i = begin; i < end; ++i) {
    Component* c = scratch[i];
    if ((stay && !c->MayHandleTriggerStay()) || !c->Enabled()) continue;
    if (!(receiverOn() || c->gameObject().ActiveInHierarchy()) || !c->Alive()) continue;
    try {
      f(*c);
    } catch (const std::exception& e) {
      LogError("physics callback of ", c->gameObject().Name(), " failed: ", e.what());
    } catch (...) {
      LogError("physics callback of ", c->gameObject().Name(), " failed");
    }
  }
  scratch.resize(begin);
}

// Calls f on every component of the object as they were when the call began (see CallListed).
template <class On, class F>
void CallEach(GameObject& object, std::vector<Component*>& scratch, bool stay, On&& receiverOn, F&& f) {
  const size_t begin = scratch.size();
  for (auto& c : object.Components())
    if (!stay || c->MayHandleTriggerStay()) scratch.push_back(c.get());
  CallListed(scratch, begin, stay, receiverOn, f);
}

// Most touching pairs are a sensor and what it rides through, reported every step, and most
// reach no handler; the few components that may do something on OnTriggerStay are kept.
void AppendStayHandlers(const GameObject& object, std::vector<Component*>& out) {
  for (auto& c : object.Components())
    if (c->MayHandleTriggerStay()) out.push_back(c.get());
}

// A stay goes to the handlers kept for its receiver, the first `own` of them on its own object.
// Those on its body's object are listed afresh unless the first ones left the clocks the list
// was found at `unchanged` (components, parents, bodies).
template <class Unchanged, class On, class F>
void DeliverStay(const std::vector<Component*>& handlers, size_t own, GameObject* bodyObject, Unchanged&& unchanged,
                 std::vector<Component*>& scratch, On&& receiverOn, F&& f) {
  const auto split = handlers.begin() + static_cast<std::ptrdiff_t>(own);
  size_t begin = scratch.size();
  scratch.insert(scratch.end(), handlers.begin(), split);
  CallListed(scratch, begin, true, receiverOn, f);
  if (!bodyObject) return;
  if (!unchanged()) return CallEach(*bodyObject, scratch, true, receiverOn, f);
  begin = scratch.size();
  scratch.insert(scratch.end(), split, handlers.end());
  CallListed(scratch, begin, true, receiverOn, f);
}

}  // namespace

Collider::StaysFoundAt Impl::StaysClocks() {
  return {Component::ComponentClock(), GameObject::HierarchyClock(), bodySwitches.load(std::memory_order_relaxed)};
}

bool Impl::StaysReach(const Collider& c, const Collider::StaysFoundAt& now) {
  if (c.staysFoundAt_ == now) return c.staysReach_;
  const GameObject& own = c.gameObject();
  Rigidbody* body = FindBody(c);
  c.stayHandlers_.clear();
  AppendStayHandlers(own, c.stayHandlers_);
  c.ownStayHandlers_ = c.stayHandlers_.size();
  if (body && &body->gameObject() != &own) AppendStayHandlers(body->gameObject(), c.stayHandlers_);
  c.staysReach_ =
      std::any_of(c.stayHandlers_.begin(), c.stayHandlers_.end(), [](Component* h) { return h->Enabled(); });
  c.staysFoundAt_ = now;
  return c.staysReach_;
}

void Impl::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
  btVector3 lowA, highA, lowB, highB;
  BoundsOf(a, lowA, highA);
  BoundsOf(b, lowB, highB);
  const btVector3 within(kTouchDistance, kTouchDistance, kTouchDistance);
  if (!TestAabbAgainstAabb2(lowA - within, highA + within, lowB, highB)) return;
  EachPart(a, [&](ColliderState& x, const btCollisionShape& shapeX, const btTransform& atX) {
    EachPart(b, [&](ColliderState& y, const btCollisionShape& shapeY, const btTransform& atY) {
      if (&x == &y || !CollidersMeet(x, y) || !ShapesTouch(shapeX, atX, shapeY, atY, kTouchDistance)) return;
      const bool xIsLow = x.id < y.id;
      ColliderState& low = xIsLow ? x : y;
      ColliderState& high = xIsLow ? y : x;
      triggerTouches.push_back({PairKey{low.id, high.id, true}, low.collider, high.collider, Vec3{}, Vec3{}});
    });
  });
}

void Impl::FindContacts() {
  std::vector<Found>& now = found;
  now.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      ColliderState* a = ColliderAt(m->getBody0(), p.m_index0);
      ColliderState* b = ColliderAt(m->getBody1(), p.m_index1);
      if (!a || !b || a == b || !CollidersMeet(*a, *b)) continue;
      // Bullet's normal points from b to a.
      Vec3 normal = FromBt(p.m_normalWorldOnB);
      bool aIsLow = a->id < b->id;
      ColliderState* low = aIsLow ? a : b;
      ColliderState* high = aIsLow ? b : a;
      now.push_back({PairKey{low->id, high->id, a->trigger || b->trigger}, low->collider, high->collider,
                     FromBt(p.getPositionWorldOnB()), aIsLow ? normal : -normal});
    }
  }
  now.insert(now.end(), triggerTouches.begin(), triggerTouches.end());
  // One touch per pair, the first found.
  for (size_t i = 0; i < now.size(); ++i) now[i].order = static_cast<uint32_t>(i);
  std::sort(now.begin(), now.end(),
            [](const Found& x, const Found& y) { return x.key < y.key || (x.key == y.key && x.order < y.order); });
  now.erase(std::unique(now.begin(), now.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
            now.end());

  // Both lists are by key: one walk tells what began, lasted and ended. Enters are queued as
  // they are met, stays and exits after them.
  nextTouching.clear();
  ended.clear();
  size_t was = 0;
  for (const Found& f : now) {
    for (; was < touching.size() && touching[was].key < f.key; ++was)
      if (touching[was].key.trigger) ended.push_back(std::move(touching[was]));
    if (was < touching.size() && touching[was].key == f.key) {
      nextTouching.push_back(std::move(touching[was++]));
      nextTouching.back().entered = false;
      continue;
    }
    nextTouching.push_back({f.key, Ref<Collider>(f.low), Ref<Collider>(f.high), f.point, f.normal, true});
    PushPair(f.key.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, nextTouching.back());
  }
  for (; was < touching.size(); ++was)
    if (touching[was].key.trigger) ended.push_back(std::move(touching[was]));
  quiet.clear();
  quietAt = StaysClocks();
  for (const Touch& t : nextTouching)
    if (t.key.trigger && !t.entered) PushStay(t);
  for (const Touch& t : ended) PushPair(Event::Kind::TriggerExit, t);
  touching.swap(nextTouching);
}

// Most pairs that last are a sensor and what it rides through, and reach no handler: those are
// kept aside without events of their own.
void Impl::PushStay(const Touch& t) {
  const Collider* low = t.low.Get();
  const Collider* high = t.high.Get();
  if (low && high && !StaysReach(*low, quietAt) && !StaysReach(*high, quietAt))
    quiet.push_back({events.size(), t.key.low, t.key.high});
  else
    PushPair(Event::Kind::TriggerStay, t);
}

// A quiet stay whose turn came after a component, a parent or a body changed: delivered as it
// would have been, to the sides still switched on.
void Impl::DeliverQuiet(const QuietStay& q) {
  auto low = colliders.find(q.low);
  auto high = colliders.find(q.high);
  if (low == colliders.end() || high == colliders.end()) return;  // a side switched off hears no stay
  Collider* a = low->second->collider;
  Collider* b = high->second->collider;
  Deliver({Event::Kind::TriggerStay, a, b, Vec3{}, Vec3{}});
  Deliver({Event::Kind::TriggerStay, b, a, Vec3{}, Vec3{}});
}

void Impl::PushPair(Event::Kind kind, const Touch& t) {
  events.push_back({kind, t.low, t.high, t.point, t.normal});
  events.push_back({kind, t.high, t.low, t.point, -t.normal});
}

void Impl::QueueExits(const Collider& c) {
  std::erase_if(touching, [&](const Touch& t) {
    if (t.key.low != c.id_ && t.key.high != c.id_) return false;
    if (t.key.trigger && !quitting) PushPair(Event::Kind::TriggerExit, t);
    return true;
  });
}

void Impl::FlushExitsOf(Collider& c) {
  for (size_t i = 0; i < events.size(); ++i) {
    Event& e = events[i];
    if (e.receiver.Get() == &c) {
      e.receiver.Reset();  // its own side is going away with it
    } else if (e.other.Get() == &c) {
      Event now = e;
      e.receiver.Reset();
      Deliver(now);  // may queue more events: `e` is not used after this
    }
  }
}

void Impl::Drain() {
  size_t next = 0;  // the first quiet stay not yet passed
  auto quietBefore = [&](size_t position) {
    for (; next < quiet.size() && quiet[next].position <= position; ++next)
      if (!(StaysClocks() == quietAt)) DeliverQuiet(quiet[next]);
  };
  // Callbacks may queue more events (switching colliders off); they are delivered in turn.
  for (size_t i = 0; i < events.size(); ++i) {
    quietBefore(i);
    Event e = std::move(events[i]);  // taken out: a callback may queue more and move the list
    Deliver(e);
  }
  quietBefore(SIZE_MAX);
  events.clear();
  quiet.clear();
}

void Impl::Deliver(const Event& e) {
  if (quitting) return;
  Collider* receiver = e.receiver.Get();
  Collider* other = e.other.Get();
  if (!receiver || !other) return;
  // An earlier callback switched one of them off: it has queued its exits instead. An enter
  // happened all the same: a receiver still on hears it (and then the exit of a trigger).
  const bool enter = e.kind == Event::Kind::TriggerEnter || e.kind == Event::Kind::CollisionEnter;
  if (e.kind != Event::Kind::TriggerExit && (!receiver->physics_ || (!enter && !other->physics_))) return;
  const bool stay = e.kind == Event::Kind::TriggerStay;
  const Collider::StaysFoundAt now = stay ? StaysClocks() : Collider::StaysFoundAt{};
  if (stay && !StaysReach(*receiver, now)) return;

  GameObject& own = receiver->gameObject();
  Rigidbody* body = FindBody(*receiver);
  GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;

  Rigidbody* otherBody = e.kind == Event::Kind::CollisionEnter ? FindBody(*other) : nullptr;
  Collision collision{other, &other->gameObject(), otherBody, e.point, e.normal};
  auto call = [&](Component& c) {
    switch (e.kind) {
      case Event::Kind::TriggerEnter:
        c.OnTriggerEnter(*other);
        break;
      case Event::Kind::TriggerStay:
        c.OnTriggerStay(*other);
        break;
      case Event::Kind::TriggerExit:
        c.OnTriggerExit(*other);
        break;
      case Event::Kind::CollisionEnter:
        c.OnCollisionEnter(collision);
        break;
    }
  };
  auto receiverOn = [receiver] { return receiver->physics_ != nullptr; };
  if (stay) {
    auto unchanged = [&] { return StaysClocks() == now; };
    DeliverStay(receiver->stayHandlers_, receiver->ownStayHandlers_, bodyObject, unchanged, calling, receiverOn, call);
    return;
  }
  CallEach(own, calling, false, receiverOn, call);
  if (bodyObject) CallEach(*bodyObject, calling, false, receiverOn, call);
}

}  // namespace engine::physics_detail
