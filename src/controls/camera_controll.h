#pragma once
// The side-view camera and the spectator view.
#include "platform/engine.h"

class CameraControll : public engine::Component {
 public:
  // The spectator's distance from the play plane.
  float specterfar = 11;
  // The avatar the camera follows; none while spectating.
  engine::Ref<engine::GameObject> Target;
};
