#pragma once
// The camera: a perspective view from its object's pose onto the screen of the world's input
// (pixels, origin at the lower left, y up, as the touch input reports them; the 1280 x 720
// reference screen when the world has no input).
//
//   auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
//   camera.gameObject().SetTag("MainCamera");
//   engine::Ray ray = engine::Camera::Main()->ScreenPointToRay(touch.position);
//
// The camera looks along its object's forward (+z rotated) with the object's up as the
// screen's up; the field of view is vertical, the aspect that of the reference screen (a window
// letterboxes its canvas to it).
#include "platform/engine.h"
#include "platform/physics.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr float kScreenWidth = 1280;
  static constexpr float kScreenHeight = 720;

  float fieldOfView = 60;  // degrees from the bottom to the top of the screen
  float nearClip = 0.3f;
  float farClip = 1000;

  // The current world's main camera: the first switched-on camera tagged "MainCamera", else
  // the first switched-on one; null when there is none.
  static Camera* Main();
  static Camera* Main(World& world);

  // The ray from the near plane through a screen point; a ray through the centre starts
  // nearClip in front of the camera and runs along its forward.
  Ray ScreenPointToRay(Vec2 screenPoint) const;
  // The screen point of a world point, with z its depth along the camera's forward from the
  // camera's position. A point behind the camera has z <= 0, and its x and y are those of the
  // mirrored point (not on screen): check z before using them.
  Vec3 WorldToScreenPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float TanHalfFov() const;
};

}  // namespace engine
