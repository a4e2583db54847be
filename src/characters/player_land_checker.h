#pragma once
// The ground sensor: a child object of the avatar with a trigger on the layer that feels the
// floors. Only the avatar's owner keeps it switched on.
#include "platform/engine.h"

class Player_LandChecker : public engine::Component {
 public:
  bool isLand = false;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
