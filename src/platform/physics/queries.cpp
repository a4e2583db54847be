// Ray and overlap queries against the colliders as the scene stands now.
#include <btBulletDynamicsCommon.h>

#include <limits>
#include <set>

#include "platform/physics/internal.h"

namespace engine {
namespace {

using physics_detail::ColliderState;
using physics_detail::Impl;

// Raycast caps the distance at this length, so an infinite maxDistance still gives a finite end
// point for the ray.
constexpr float kLongestRay = 1e6f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The null test must come first, because LayerOf takes the collider by reference. Triggers are
// dropped only under TriggerHits::Ignore.
bool Wanted(const Impl& impl, const ColliderState* c, LayerMask mask, TriggerHits triggers) {
  return c && (mask & LayerBit(impl.LayerOf(*c))) && !(c->trigger && triggers == TriggerHits::Ignore);
}

// Keeps the nearest hit of a wanted collider. Bullet tells compound parts apart by the
// triangle index of the shape info.
struct NearestHit : btCollisionWorld::RayResultCallback {
  NearestHit(const Impl& owner, LayerMask layers, TriggerHits hits) : impl(owner), mask(layers), triggers(hits) {}
  // Accepting every proxy bypasses Bullet's own group and mask filter; the layer mask is applied
  // later, in addSingleResult, once the part that was hit has been resolved to its collider.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderState* c = impl.ColliderAt(r.m_collisionObject, part);
    // Returning the old fraction for an unwanted hit leaves the ray at its present length, so an
    // ignored trigger does not hide a wall behind it. Testing best first lets the first wanted hit
    // count even at fraction 1, the starting value; on a tie the earlier hit stays.
    if (!Wanted(impl, c, mask, triggers) || (best && r.m_hitFraction >= m_closestHitFraction))
      return m_closestHitFraction;
    best = c;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // The flag tells which space the normal is in; a local one is turned by the object's rotation
    // alone, as a direction has no position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  const Impl& impl;
  LayerMask mask;
  TriggerHits triggers;
  const ColliderState* best = nullptr;
  btVector3 normal{0, 0, 0};
};

// Collects every wanted collider that touches the query shape, by id.
struct Touching : btCollisionWorld::ContactResultCallback {
  Touching(const Impl& owner, const btCollisionObject& shape, LayerMask layers, TriggerHits hits)
      : impl(owner), query(shape), mask(layers), triggers(hits) {}
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // A positive distance is a gap between the shapes, so it is no overlap; exactly 0 counts as
    // touching.
    if (p.getDistance() > 0) return 0;
    // The query object can stand on either side of the pair, and the part index must be taken from
    // the other side.
    bool queryIsA = a->getCollisionObject() == &query;
    const ColliderState* c =
        queryIsA ? impl.ColliderAt(b->getCollisionObject(), indexB) : impl.ColliderAt(a->getCollisionObject(), indexA);
    // One collider can yield several contact points; emplace keeps a single entry for each id.
    if (Wanted(impl, c, mask, triggers)) found.emplace(c->id, c->collider);
    return 0;
  }
  const Impl& impl;
  const btCollisionObject& query;
  LayerMask mask;
  TriggerHits triggers;
  std::map<uint64_t, Collider*> found;
};

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                           TriggerHits triggers) {
  ++impl_->queries.raycasts;
  Vec3 unit = direction.Normalized();
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // distances. The call has already been counted by then.
  if (unit == Vec3{} || !(maxDistance > 0)) return std::nullopt;
  float length = std::min(maxDistance, kLongestRay);
  impl_->Sync();  // the bounds of what moved are brought up to date with the poses
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  NearestHit hit(*impl_, mask, triggers);
  impl_->world->rayTest(from, to, hit);
  if (!hit.best) return std::nullopt;
  // The fraction is relative to the capped length, not to maxDistance: a hit at 0.25 of a 40 unit
  // ray lies at 10.
  float distance = hit.m_closestHitFraction * length;
  return RaycastHit{hit.best->collider, origin + unit * distance, FromBt(hit.normal.normalized()), distance};
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask, TriggerHits triggers) {
  ++impl_->queries.overlaps;
  if (!(radius > 0)) return {};
  impl_->Sync();  // the bounds of what moved are brought up to date with the poses
  btSphereShape sphere(radius);
  // The query object is never added to the world; it and its sphere live on the stack and need to
  // last only through contactTest.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Touching touching(*impl_, query, mask, triggers);
  impl_->world->contactTest(&query, touching);
  std::vector<Collider*> out;
  out.reserve(touching.found.size());
  // The map is walked in ascending id order, so the result does not depend on the order in which
  // Bullet reported contacts.
  for (auto& [id, c] : touching.found) out.push_back(c);
  return out;
}

QueryCounts Physics::Queries() const { return impl_->queries; }

StepTimes Physics::Times() const { return impl_->times; }

}  // namespace engine
