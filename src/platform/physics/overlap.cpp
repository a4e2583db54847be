// Yes/no overlap tests of convex shapes.
#include "platform/physics/overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics_detail {
namespace {

// The separating axis test of two boxes: the three face axes of each, and the nine crossings
// of their edges. Axes of crossings are not unit length: their bound is scaled to match.
bool BoxesTouch(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb,
                btScalar within) {
  const btVector3 ea = a.getHalfExtentsWithMargin(), eb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ba = ta.getBasis();
  const btMatrix3x3 r = ba.transposeTimes(tb.getBasis());      // r[i][j]: a's axis i dotted with b's axis j
  const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ba;  // b's centre in a's axes
  btScalar abs[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) abs[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);  // parallel edges
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > ea[i] + eb[0] * abs[i][0] + eb[1] * abs[i][1] + eb[2] * abs[i][2] + within) return false;
  for (int j = 0; j < 3; ++j) {
    btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(along) > ea[0] * abs[0][j] + ea[1] * abs[1][j] + ea[2] * abs[2][j] + eb[j] + within) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar length = std::sqrt(std::max(btScalar(0), 1 - r[i][j] * r[i][j]));
      const btScalar reachA = ea[i1] * abs[i2][j] + ea[i2] * abs[i1][j];
      const btScalar reachB = eb[j1] * abs[i][j2] + eb[j2] * abs[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB + within * length) return false;
    }
  }
  return true;
}

bool SphereTouchesBox(const btSphereShape& s, const btTransform& ts, const btBoxShape& b, const btTransform& tb,
                      btScalar within) {
  const btVector3 e = b.getHalfExtentsWithMargin();
  const btVector3 centre = tb.invXform(ts.getOrigin());
  btVector3 nearest = centre;
  nearest.setMax(-e);
  nearest.setMin(e);
  const btScalar reach = s.getRadius() + within;
  return (centre - nearest).length2() <= reach * reach;
}

// A capsule's core: the segment between the centres of its caps, in world space.
struct Segment {
  btVector3 from, to;
};
Segment CoreOf(const btCapsuleShape& c, const btTransform& at) {
  btVector3 half(0, 0, 0);
  half[c.getUpAxis()] = c.getHalfHeight();
  return {at * -half, at * half};
}

// The squared distance from a segment to a box centred at the origin with half extents e:
// along the segment it is a sum of squares that changes form only where the segment crosses
// a face plane, so each stretch between crossings is one quadratic, minimised exactly.
btScalar SegmentToBox2(const btVector3& p0, const btVector3& p1, const btVector3& e) {
  const btVector3 d = p1 - p0;
  btScalar cuts[8] = {0, 1};
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (btScalar bound : {-e[i], e[i]}) {
      btScalar t = (bound - p0[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  for (int k = 1; k < n; ++k)  // at most eight: an insertion sort
    for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  btScalar best = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k], t1 = cuts[k + 1], mid = (t0 + t1) / 2;
    // f(t) = a t^2 + b t + c over the axes the stretch lies outside of.
    btScalar a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar at = p0[i] + d[i] * mid;
      if (at >= -e[i] && at <= e[i]) continue;
      const btScalar offset = p0[i] - (at > e[i] ? e[i] : -e[i]);
      a += d[i] * d[i];
      b += 2 * offset * d[i];
      c += offset * offset;
    }
    btScalar t = a > 0 ? std::clamp(-b / (2 * a), t0, t1) : t0;
    best = std::min(best, (a * t + b) * t + c);
  }
  return best;
}

bool CapsuleTouchesBox(const btCapsuleShape& c, const btTransform& tc, const btBoxShape& b, const btTransform& tb,
                       btScalar within) {
  const Segment core = CoreOf(c, tc);
  const btScalar reach = c.getRadius() + within;
  return SegmentToBox2(tb.invXform(core.from), tb.invXform(core.to), b.getHalfExtentsWithMargin()) <= reach * reach;
}

// The squared distance between two segments (after Ericson, Real-Time Collision Detection).
btScalar SegmentToSegment2(const Segment& s1, const Segment& s2) {
  const btVector3 d1 = s1.to - s1.from, d2 = s2.to - s2.from, r = s1.from - s2.from;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
  if (a <= SIMD_EPSILON) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((s1.from + d1 * s) - (s2.from + d2 * t)).length2();
}

// A sphere is a capsule whose core is a point.
Segment CoreOf(const btCollisionShape& shape, const btTransform& at, btScalar& radius) {
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    auto& capsule = static_cast<const btCapsuleShape&>(shape);
    radius = capsule.getRadius();
    return CoreOf(capsule, at);
  }
  radius = static_cast<const btSphereShape&>(shape).getRadius();
  return {at.getOrigin(), at.getOrigin()};
}

bool Rounded(int kind) { return kind == CAPSULE_SHAPE_PROXYTYPE || kind == SPHERE_SHAPE_PROXYTYPE; }

bool ConvexTouch(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                 btScalar within) {
  btGjkEpaSolver2::sResults result;
  // Not apart: one core is inside the other, or GJK could not tell (which deep overlaps bring).
  if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), result)) return true;
  return result.distance <= a.getMargin() + b.getMargin() + within;
}

}  // namespace

bool ShapesTouch(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                 btScalar within) {
  const int kindA = a.getShapeType(), kindB = b.getShapeType();
  if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
    return BoxesTouch(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb, within);
  if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
    return SphereTouchesBox(static_cast<const btSphereShape&>(a), ta, static_cast<const btBoxShape&>(b), tb, within);
  if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
    return SphereTouchesBox(static_cast<const btSphereShape&>(b), tb, static_cast<const btBoxShape&>(a), ta, within);
  if (kindA == CAPSULE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
    return CapsuleTouchesBox(static_cast<const btCapsuleShape&>(a), ta, static_cast<const btBoxShape&>(b), tb, within);
  if (kindA == BOX_SHAPE_PROXYTYPE && kindB == CAPSULE_SHAPE_PROXYTYPE)
    return CapsuleTouchesBox(static_cast<const btCapsuleShape&>(b), tb, static_cast<const btBoxShape&>(a), ta, within);
  if (Rounded(kindA) && Rounded(kindB)) {
    btScalar ra, rb;
    const Segment sa = CoreOf(a, ta, ra), sb = CoreOf(b, tb, rb);
    const btScalar reach = ra + rb + within;
    return SegmentToSegment2(sa, sb) <= reach * reach;
  }
  if (!a.isConvex() || !b.isConvex()) return true;  // the service makes only convex shapes
  return ConvexTouch(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb, within);
}

}  // namespace engine::physics_detail
