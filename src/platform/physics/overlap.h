#pragma once
// Whether two shapes touch, without contact points: the test of trigger pairs.
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// True when the shapes at the two poses are no further apart than `within`. Boxes, spheres
// and capsules are tested exactly; other convex shapes with Bullet's GJK on their cores,
// margins added, as Bullet's own contact algorithm for them sees them.
bool ShapesTouch(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                 btScalar within);

}  // namespace engine::physics_detail
