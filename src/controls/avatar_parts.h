#pragma once
// The parts of the local avatar that the controls move and read, in one place.
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "characters/player_land_checker.h"
#include "core/avatar_motion.h"
#include "platform/animation.h"
#include "platform/physics.h"

namespace controls {

inline engine::Rigidbody* BodyOf(const Player_Controller& pc) { return pc.rb.Get(); }
inline animation::Animator* AnimatorOf(const Player_Controller& pc) { return pc.ani.Get(); }
inline bool OnGround(const Player_Controller& pc) { return pc.Land && pc.Land->isLand; }
// An avatar without a health component counts as in full health.
inline int HealthOf(const Player_Controller& pc) { return pc.HP ? pc.HP->HP : 100; }
inline bool IsZombie(const Player_Controller& pc) { return pc._team == PlayerTeam::Zombie; }
inline void Push(const Player_Controller& pc, engine::Vec3 change) {
  if (engine::Rigidbody* body = BodyOf(pc)) body->AddForce(change, engine::ForceMode::VelocityChange);
}

}  // namespace controls
