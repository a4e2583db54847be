#pragma once
// The grab add-on of a zombie avatar ("Player/AddZombie"), created under zombies owned here
// and bots. The grab is decided and driven on the zombie's owner only: a survivor entering the
// sensor is held for 1.3 s while its owner applies the damage ("Deal"), then the zombie is
// thrown back and the grab re-arms 1 s later. While TargetPC is set the state stream tells the
// other clients which survivor the zombie holds.
#include "platform/engine.h"
#include "platform/physics.h"

class Player_Controller;

class Player_Zombie : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 1.3f;
  static constexpr float kHoldAfterKill = 0.6f;  // a kill ends the hold this soon
  static constexpr float kHoldSpeed = 10;        // units per second toward the victim
  static constexpr float kHoldBelow = 0.1f;
  static constexpr float kThrowBack = 15;
  static constexpr float kThrowUp = 2;
  static constexpr double kRearmSeconds = 1;

  engine::Ref<Player_Controller> PC;
  engine::Ref<engine::BoxCollider> Trigger;  // the grab sensor
  engine::Ref<Player_Controller> TargetPC;   // the survivor being held; empty when none
  float dealtime = 1;                        // seconds of hold left
  bool active = true;                        // the grab is armed

  void OnTriggerEnter(engine::Collider& other) override;
  // Starts the hold routine (by the name "DealTarget").
  void DealTarget();
  // Re-arms the grab (a delayed call 1 s after each release).
  void Active();
  // Ends the attack animation.
  void dMotion();

  const engine::MethodTable& Methods() const override;

 private:
  // The survivor `other` belongs to, when the grab may take it now; else null.
  Player_Controller* Grabbable(engine::Collider& other) const;
  void Grab(Player_Controller& target);
  engine::Routine DealTargetRoutine();
  void Release();
};
