// The camera's projections and the main camera of a world.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/input.h"

namespace engine {
namespace {

// Screen points are pixels of the input's screen: the letterboxed canvas in a window, the
// reference screen without one. The view keeps the reference aspect either way.
Vec2 ScreenPixels(World& world) {
  const input::Input* in = world.GetService<input::Input>();
  if (!in || in->ScreenWidth() <= 0 || in->ScreenHeight() <= 0) return {Camera::kScreenWidth, Camera::kScreenHeight};
  return {static_cast<float>(in->ScreenWidth()), static_cast<float>(in->ScreenHeight())};
}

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
  cameras.erase(
      std::remove_if(cameras.begin(), cameras.end(), [&](const Ref<Camera>& c) { return !c || c.Get() == this; }),
      cameras.end());
}

float Camera::TanHalfFov() const { return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.f); }

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
  // The point on the image plane at distance 1, in the camera's own axes: the screen's top
  // and bottom edges lie tan(fov / 2) above and below its centre.
  const float tanHalf = TanHalfFov();
  const Vec2 screen = ScreenPixels(world());
  const float x = (2 * screenPoint.x / screen.x - 1) * tanHalf * (kScreenWidth / kScreenHeight);
  const float y = (2 * screenPoint.y / screen.y - 1) * tanHalf;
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
  const Vec2 screen = ScreenPixels(world());
  return {(x + 1) * screen.x / 2, (y + 1) * screen.y / 2, local.z};
}

}  // namespace engine
