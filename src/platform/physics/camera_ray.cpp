// Rays through screen points of a perspective camera.
#include <cmath>
#include <numbers>

#include "platform/physics.h"

namespace engine {

Ray ScreenPointToRay(const CameraView& camera, Vec2 screenPoint) {
  const float width = camera.screenWidth > 0 ? camera.screenWidth : 1;
  const float height = camera.screenHeight > 0 ? camera.screenHeight : 1;
  // The point on the camera's image plane at distance 1, in the camera's own axes: the
  // screen's vertical edges lie tan(fov / 2) above and below its centre.
  const float tanHalf = std::tan(camera.verticalFov * std::numbers::pi_v<float> / 360.f);
  const float x = (2 * screenPoint.x / width - 1) * tanHalf * (width / height);
  const float y = (2 * screenPoint.y / height - 1) * tanHalf;
  const Vec3 onPlane = camera.rotation * Vec3{x, y, 1};
  return {camera.position + onPlane * camera.nearClip, onPlane.Normalized()};
}

}  // namespace engine
