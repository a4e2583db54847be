#pragma once
// The side-view camera and the spectator view.
#include "platform/engine.h"

class CameraControll : public engine::Component {
 public:
};
