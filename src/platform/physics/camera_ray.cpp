// Rays through screen points of a camera.
#include "platform/camera.h"
#include "platform/physics.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Camera& camera, Vec2 screenPoint, float maxDistance, LayerMask mask,
                                           TriggerHits triggers) {
  return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, mask, triggers);
}

}  // namespace engine
