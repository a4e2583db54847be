#pragma once
// The avatar's animation exit behaviours: leaving an action's state lowers the flag that
// raised it, so each action plays once per raise. Registered by name with the animation
// library; the controllers name them on their states.
#include "platform/animation.h"

class Ani_Heal_Exit : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetBool("Heal", false); }
};

class Ani_Heal2_Exit : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetBool("Heal2", false); }
};

class Ani_HitExit : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetBool("Hit", false); }
};

class Ani_JumpExit : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetBool("Jump", false); }
};

class Ani_Zombie_Attack : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetBool("Attack", false); }
};

class Ani_Pickup : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetInteger("MotionType", 0); }
};

// Registers the six behaviours under their names.
void RegisterAnimationExits(animation::Library& library);
