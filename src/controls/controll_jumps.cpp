// The jump buttons of both sides and the sit button.
#include "characters/match_hub.h"
#include "controls/avatar_parts.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kSurvivorSidePush = 3.5f;
constexpr float kSurvivorUpPush = 3.7f;
constexpr float kZombieSidePush = 13;
constexpr float kZombieSecondPush = 13.5f;
constexpr float kZombieUpPush = 2;
constexpr float kZombieRestFinalMinute = 0.8f;
constexpr float kUpJumpSide = 2.5f, kUpJumpUp = 4.7f;
constexpr float kUpJumpSideLate = 2, kUpJumpUpLate = 4.5f;
constexpr float kUpJumpRestLate = 0.7f;

// The round clock; without a round, jumps are priced as early in one.
int Clock() {
  // Returning the limit itself makes the tests for a clock below it fail, which selects the full
  // price.
  RoundState* round = CurrentRound();
  return round ? round->Clock() : ControllManager::kFullPriceClock;
}

void SetJumpParameter(const Player_Controller& pc, bool on) {
  if (animation::Animator* ani = controls::AnimatorOf(pc)) ani->SetBool("Jump", on);
}

}  // namespace

float ControllManager::SideSign(const Player_Controller& pc) const {
  // Facing straight along z gives no side push; the tolerance absorbs rounding of the turn.
  constexpr float kAlongZ = 1e-4f;
  float x = pc.gameObject().Forward().x;
  // A forward x of 0.00005 counts as zero and 0.7 as 1, so a half-finished turn still pushes at
  // full strength.
  return x > kAlongZ ? 1.f : x < -kAlongZ ? -1.f : 0.f;
}

// Hands the avatar back through pc even when the answer is no; pc may then be null.
bool ControllManager::CanJump(Player_Controller*& pc) const {
  pc = Avatar();
  return pc && pc->Alive && controls::OnGround(*pc) && !ActionRunning() && pc->motionType == AvatarMotion::none &&
         JumprestTime <= 0;
}

// HP equal to the least is refused too, so the payment in Jump cannot use up the last of it. Below
// kFullPriceClock nobody is refused. The rest set here makes CanJump turn away repeated presses,
// which would otherwise stack alerts.
bool ControllManager::RefuseLowHp(int least) {
  Player_Controller* pc = Avatar();
  if (!pc || controls::HealthOf(*pc) > least || Clock() < kFullPriceClock) return false;
  if (UIManager* ui = MainManager::Get(&MainManager::UI))
    match::Alert(ui->AlertText2, "game_jump_zombie_need_hp", kLowHpAlertSeconds);
  JumprestTime = kLowHpRest;
  return true;
}

void ControllManager::Jump() {
  Player_Controller* pc = nullptr;
  if (!CanJump(pc)) return;
  bool zombie = controls::IsZombie(*pc);
  if (zombie && RefuseLowHp(kZombieJumpCost)) return;
  // While this flag is on, Ground does not turn the airborne avatar to Fall; the delayed Jump2
  // clears it.
  SetJumpParameter(*pc, true);
  Invoke("Jump2", kJumpSeconds);
  float s = SideSign(*pc);
  if (!zombie) {
    controls::Push(*pc, {s * kSurvivorSidePush, 0, 0});
    controls::Push(*pc, {0, kSurvivorUpPush, 0});
    JumprestTime = StaticManager::Human_Jump_Rest_Time;
    return;
  }
  controls::Push(*pc, {s * kZombieSidePush, 0, 0});
  Invoke("ZombieJump2", kZombieJump2Seconds);
  controls::Push(*pc, {0, kZombieUpPush, 0});
  // Late in the round the jump costs no HP and its rest is 0.8 of the usual.
  if (Clock() < kFullPriceClock) {
    JumprestTime = StaticManager::Zombie_Jump_Rest_Time * kZombieRestFinalMinute;
    return;
  }
  if (pc->HP) pc->HP->addHP(-kZombieJumpCost, true);
  JumprestTime = StaticManager::Zombie_Jump_Rest_Time;
}

// The facing is read again, so a turn made after take-off sends this second push the new way.
void ControllManager::ZombieJump2() {
  if (Player_Controller* pc = Avatar()) controls::Push(*pc, {SideSign(*pc) * kZombieSecondPush, 0, 0});
}

// HP is only a condition here; none is taken. Below kFullPriceClock the pushes are weaker, 2 and
// 4.5 instead of 2.5 and 4.7, but the rest shrinks to 0.7 of the usual.
void ControllManager::UpJump() {
  Player_Controller* pc = nullptr;
  if (!CanJump(pc) || RefuseLowHp(kZombieUpJumpLeast)) return;
  SetJumpParameter(*pc, true);
  Invoke("Jump2", kUpJumpSeconds);
  float s = SideSign(*pc);
  if (Clock() >= kFullPriceClock) {
    JumprestTime = StaticManager::Zombie_Jump_Rest_Time;
    controls::Push(*pc, {s * kUpJumpSide, kUpJumpUp, 0});
  } else {
    JumprestTime = StaticManager::Zombie_Jump_Rest_Time * kUpJumpRestLate;
    controls::Push(*pc, {s * kUpJumpSideLate, kUpJumpUpLate, 0});
  }
}

void ControllManager::Jump2() {
  Player_Controller* pc = Avatar();
  if (!pc) return;
  SetJumpParameter(*pc, false);
  // Ground went on counting airtime during the jump; without this reset a long jump would turn to
  // Fall as soon as the flag is off.
  FallChktime = 0;
}

void ControllManager::Sit() {
  Player_Controller* pc = Avatar();
  if (!pc || !pc->Alive || !_sitActive) return;
  // Cleared before the motion type is looked at, so a press while falling or on a ladder changes
  // no pose yet still starts the rearm wait.
  _sitActive = false;
  Invoke("SitActive", kSitRearmSeconds);
  if (pc->motionType == AvatarMotion::Sit)
    pc->motionType = AvatarMotion::none;
  else if (pc->motionType == AvatarMotion::none)
    pc->motionType = AvatarMotion::Sit;
}

void ControllManager::SitActive() { _sitActive = true; }
