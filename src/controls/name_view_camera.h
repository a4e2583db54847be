#pragma once
// Keeps a name label facing the camera whatever its avatar's heading: every frame a label
// turned about y is set back to no rotation in the world.
#include "platform/engine.h"

class NameViewCamera : public engine::Component {
 public:
  void Update() override;
};
