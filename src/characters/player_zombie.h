#pragma once
// The grab add-on of a zombie avatar ("Player/AddZombie"), created under zombies owned here
// and bots. The grab itself comes with the combat code; the state stream reads TargetPC to
// tell the other clients which survivor the zombie holds.
#include "platform/engine.h"
#include "platform/physics.h"

class Player_Controller;

class Player_Zombie : public engine::Component {
 public:
  engine::Ref<Player_Controller> PC;
  engine::Ref<engine::BoxCollider> Trigger;  // the grab sensor
  engine::Ref<Player_Controller> TargetPC;   // the survivor being held; empty when none
  float dealtime = 1;
  bool active = true;
};
