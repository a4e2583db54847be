// The camera's projections and the main camera of a world.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// The cameras of a world that are switched on, in the order they were switched on.
struct CameraList : Service {
  std::vector<Ref<Camera>> cameras;
};

CameraList& CamerasOf(World& world) {
  if (auto* list = world.GetService<CameraList>()) return *list;
  return world.AddService<CameraList>();
}

}  // namespace

Camera* Camera::Main() { return Main(World::Current()); }

Camera* Camera::Main(World& world) {
  auto* list = world.GetService<CameraList>();
  if (!list) return nullptr;
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : list->cameras) {
    Camera* camera = ref.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

void Camera::OnEnable() { CamerasOf(world()).cameras.emplace_back(this); }

void Camera::OnDisable() {
  auto& cameras = CamerasOf(world()).cameras;
  cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [&](const Ref<Camera>& c) { return !c || c.Get() == this; }),
                cameras.end());
}

float Camera::TanHalfFov() const { return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.f); }

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
  // The point on the image plane at distance 1, in the camera's own axes: the screen's top
  // and bottom edges lie tan(fov / 2) above and below its centre.
  const float tanHalf = TanHalfFov();
  const float x = (2 * screenPoint.x / kScreenWidth - 1) * tanHalf * (kScreenWidth / kScreenHeight);
  const float y = (2 * screenPoint.y / kScreenHeight - 1) * tanHalf;
  const Vec3 onPlane = gameObject().Rotation() * Vec3{x, y, 1};
  return {gameObject().Position() + onPlane * nearClip, onPlane.Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
  const Vec3 local = gameObject().Rotation().Inverse() * (point - gameObject().Position());
  // A point on the camera's own plane has no screen point; a tiny depth keeps the result finite.
  const float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
  const float tanHalf = TanHalfFov();
  const float x = local.x / depth / (tanHalf * (kScreenWidth / kScreenHeight));
  const float y = local.y / depth / tanHalf;
  return {(x + 1) * kScreenWidth / 2, (y + 1) * kScreenHeight / 2, local.z};
}

}  // namespace engine
