// The ground and ladder sensors of the avatar's owner.
#include "characters/player_controller.h"
#include "characters/player_land_checker.h"
#include "characters/player_motion.h"

void Player_LandChecker::OnTriggerStay(engine::Collider&) { isLand = true; }

// Any collider leaving clears the flag; if another floor is still inside, its next stay call sets
// it again.
void Player_LandChecker::OnTriggerExit(engine::Collider&) { isLand = false; }

void Player_Motion::OnTriggerStay(engine::Collider& other) {
  if (PC && other.gameObject().CompareTag(kLadderTag)) PC->motionType = AvatarMotion::Ladder;
}

void Player_Motion::OnTriggerExit(engine::Collider& other) {
  // Ends only a climb, so a different motion set in the meantime survives leaving the ladder.
  if (PC && other.gameObject().CompareTag(kLadderTag) && PC->motionType == AvatarMotion::Ladder)
    PC->motionType = AvatarMotion::none;
}
