#pragma once
// The ladder sensor, on the avatar's MotionChecker trigger: a ladder in it makes the avatar
// climb; leaving the ladder ends the climb. Switched off on remote avatars and bots.
#include "platform/engine.h"

class Player_Controller;

class Player_Motion : public engine::Component {
 public:
  static constexpr const char* kLadderTag = "Obj_Ladder";
  engine::Ref<Player_Controller> PC;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
