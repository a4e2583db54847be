// Contacts after a step: which colliders touch, what began, lasted and ended, and the
// delivery of the callbacks.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/internal.h"

namespace engine::physics_detail {
namespace {

// Bullet keeps contact points a little before shapes touch; closer than this counts.
constexpr btScalar kTouchDistance = btScalar(0.005);

Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Calls f on every active and enabled component of the object, as they were when the call
// began; a component destroyed or switched off by an earlier call is skipped.
template <class F>
void CallEach(GameObject& object, F&& f) {
  std::vector<Ref<Component>> components;
  components.reserve(object.Components().size());
  for (auto& c : object.Components()) components.emplace_back(c.get());
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    try {
      f(*c);
    } catch (const std::exception& e) {
      LogError("physics callback of ", object.Name(), " failed: ", e.what());
    } catch (...) {
      LogError("physics callback of ", object.Name(), " failed");
    }
  }
}

}  // namespace

void Impl::FindContacts() {
  std::map<PairKey, Touch> now;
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
      bool aIsLow = a->collider->id_ < b->collider->id_;
      ColliderState* low = aIsLow ? a : b;
      ColliderState* high = aIsLow ? b : a;
      PairKey key{low->collider->id_, high->collider->id_, a->trigger || b->trigger};
      now.try_emplace(key, Touch{Ref<Collider>(low->collider), Ref<Collider>(high->collider),
                                 FromBt(p.getPositionWorldOnB()), aIsLow ? normal : -normal});
    }
  }
  for (auto& [key, touch] : now)
    if (!touching.count(key)) PushPair(key.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, touch);
  for (auto& [key, touch] : now)
    if (key.trigger && touching.count(key)) PushPair(Event::Kind::TriggerStay, touch);
  for (auto& [key, touch] : touching)
    if (key.trigger && !now.count(key)) PushPair(Event::Kind::TriggerExit, touch);
  touching = std::move(now);
}

void Impl::PushPair(Event::Kind kind, const Touch& t) {
  events.push_back({kind, t.low, t.high, t.point, t.normal});
  events.push_back({kind, t.high, t.low, t.point, -t.normal});
}

void Impl::QueueExits(const Collider& c) {
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->first.low != c.id_ && it->first.high != c.id_) {
      ++it;
      continue;
    }
    if (it->first.trigger && !quitting) PushPair(Event::Kind::TriggerExit, it->second);
    it = touching.erase(it);
  }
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
  // Callbacks may queue more events (switching colliders off); they are delivered in turn.
  for (size_t i = 0; i < events.size(); ++i) {
    Event e = events[i];
    Deliver(e);
  }
  events.clear();
}

void Impl::Deliver(const Event& e) {
  if (quitting) return;
  Collider* receiver = e.receiver.Get();
  Collider* other = e.other.Get();
  if (!receiver || !other) return;
  // An earlier callback switched one of them off: it has queued its exits instead.
  if (e.kind != Event::Kind::TriggerExit && (!receiver->physics_ || !other->physics_)) return;

  Collision collision{other, &other->gameObject(), FindBody(*other), e.point, e.normal};
  auto call = [&](Component& c) {
    switch (e.kind) {
      case Event::Kind::TriggerEnter: c.OnTriggerEnter(*other); break;
      case Event::Kind::TriggerStay: c.OnTriggerStay(*other); break;
      case Event::Kind::TriggerExit: c.OnTriggerExit(*other); break;
      case Event::Kind::CollisionEnter: c.OnCollisionEnter(collision); break;
    }
  };
  GameObject& own = receiver->gameObject();
  Rigidbody* body = FindBody(*receiver);
  CallEach(own, call);
  if (body && &body->gameObject() != &own) CallEach(body->gameObject(), call);
}

}  // namespace engine::physics_detail
