#pragma once
// A smoothed frame-rate label.
#include "platform/engine.h"
#include "platform/widgets.h"

class FPS : public engine::Component {
 public:
  engine::Ref<widgets::Label> UL;
  float deltaTime = 0;  // smoothed frame time in seconds

  void Update() override;      // smooths the frame time
  void LateUpdate() override;  // the drawing pass: shows the rate once a frame time is known
};
