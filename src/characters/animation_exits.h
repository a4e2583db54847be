#pragma once
// The avatar's animation exit behaviours: leaving an action's state lowers the flag that
// raised it, so each action plays once per raise. Registered by name with the animation
// library; the controllers name them on their states.
#include <string>

#include "platform/animation.h"

// Lowers one bool parameter of the animator that left the state.
class LowerFlagOnExit : public animation::StateBehaviour {
 public:
  explicit LowerFlagOnExit(std::string flag) : flag_(std::move(flag)) {}
  void OnStateExit(animation::Animator& animator) override { animator.SetBool(flag_, false); }

 private:
  std::string flag_;
};

class Ani_Heal_Exit : public LowerFlagOnExit {
 public:
  Ani_Heal_Exit() : LowerFlagOnExit("Heal") {}
};

class Ani_Heal2_Exit : public LowerFlagOnExit {
 public:
  Ani_Heal2_Exit() : LowerFlagOnExit("Heal2") {}
};

class Ani_HitExit : public LowerFlagOnExit {
 public:
  Ani_HitExit() : LowerFlagOnExit("Hit") {}
};

class Ani_JumpExit : public LowerFlagOnExit {
 public:
  Ani_JumpExit() : LowerFlagOnExit("Jump") {}
};

class Ani_Zombie_Attack : public LowerFlagOnExit {
 public:
  Ani_Zombie_Attack() : LowerFlagOnExit("Attack") {}
};

// A pick-up ends in the normal motion.
class Ani_Pickup : public animation::StateBehaviour {
 public:
  void OnStateExit(animation::Animator& animator) override { animator.SetInteger("MotionType", 0); }
};

// Registers the six behaviours under their names.
void RegisterAnimationExits(animation::Library& library);
