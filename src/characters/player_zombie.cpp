/*
 * Runs a zombie's grab from contact to re-arming. A trigger contact that passes Grabbable starts
 * Grab, which records the victim, sends the hit and starts a routine that holds the zombie to the
 * victim until dealtime runs out. Release then throws the zombie back, and a delayed Active allows
 * the next grab. TargetPC is shared with the state stream, which names the victim for as long as
 * it is set.
 */
#include "characters/player_zombie.h"

#include "characters/avatar_resources.h"
#include "characters/combat_rules.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "characters/steering_math.h"
#include "core/main_manager.h"
#include "core/round_state.h"
#include "core/static_manager.h"

namespace {

constexpr int kLastMinuteClock = 66;

}  // namespace

// Returns the survivor this zombie may seize now, or null. Only the zombie's owner gets past the
// first test, so a contact seen on several clients starts one grab.
Player_Controller* Player_Zombie::Grabbable(engine::Collider& other) const {
  if (!PC || !PC->_mine || !PlayPhaseRunning() || !active) return nullptr;
  if (!other.gameObject().CompareTag(kPlayerTag)) return nullptr;
  auto* target = other.gameObject().GetComponent<Player_Controller>();
  if (!target || target == PC.Get() || target->_team != PlayerTeam::Human) return nullptr;
  if (!target->ani || !target->ani->GetBool("Alive")) return nullptr;
  return PC->Alive ? target : nullptr;
}

void Player_Zombie::OnTriggerEnter(engine::Collider& other) {
  if (Player_Controller* target = Grabbable(other)) Grab(*target);
}

void Player_Zombie::Grab(Player_Controller& target) {
  // Cleared first, so another contact during the hold or the pause after it is turned away by
  // Grabbable.
  active = false;
  TargetPC = &target;
  dealtime = kHoldSeconds;
  if (PC->ani) PC->ani->SetBool("Attack", true);
  // Needs TargetPC and dealtime already set, since the routine works from both.
  DealTarget();
  if (CameraView* camera = CurrentCamera(); camera && !PC->AI) camera->WakeView();
  if (PC->HP) PC->HP->addHP(combat_rules::kGrabHeal, !PC->AI);
  if (target.pv && PC->pv)
    target.pv->Rpc("Deal", network::Target::All,
                   {PC->PlayerName, PC->pv->ViewId(), combat_rules::AttackBonus(PC->Grade)});
  if (Trigger) Trigger->SetEnabled(false);
  LocalControls* controls = CurrentControls();
  if (PC->AI || !controls) return;
  RoundState* round = CurrentRound();
  // The rest before the next jump shrinks late in the round: clock 67 gives 0.9 of the normal
  // time, 66 gives 0.7, as does having no round.
  float share = round && round->Clock() > kLastMinuteClock ? 0.9f : 0.7f;
  controls->SetJumpRest(StaticManager::Zombie_Jump_Rest_Time * share);
}

void Player_Zombie::DealTarget() { StartRoutine("DealTarget", DealTargetRoutine()); }

engine::Routine Player_Zombie::DealTargetRoutine() {
  const float dt = static_cast<float>(engine::World::kFixedDeltaTime);
  while (dealtime > 0) {
    Player_Controller* target = TargetPC.Get();
    if (target && PC) {
      // A victim's death can only shorten the hold; a remainder already below kHoldAfterKill stays
      // as it is.
      if (target->ani && !target->ani->GetBool("Alive") && dealtime > kHoldAfterKill) dealtime = kHoldAfterKill;
      engine::GameObject& victim = target->gameObject();
      engine::Vec3 goal = victim.Position() - engine::Vec3{0, kHoldBelow, 0};
      PC->gameObject().SetPosition(engine::Vec3::MoveTowards(gameObject().Position(), goal, kHoldSpeed * dt));
      PC->gameObject().SetRotation(victim.Rotation());
    }
    // Counts down even when the victim is gone, so the loop still ends and reaches Release. The
    // fixed step matches the wait for the next physics step.
    dealtime -= dt;
    co_await engine::NextPhysicsStep();
  }
  Release();
}

void Player_Zombie::Release() {
  if (PC && PC->rb) {
    // Against the victim's facing along the stage; no sideways push once the victim is gone.
    engine::Vec3 facing = TargetPC ? TargetPC->gameObject().Forward() : engine::Vec3{};
    engine::Vec3 back = steering::Flat({facing.x, 0, 0}) * -kThrowBack;
    PC->rb->AddForce(back, engine::ForceMode::VelocityChange);
    PC->rb->AddForce({0, kThrowUp, 0}, engine::ForceMode::VelocityChange);
  }
  dMotion();
  // Only after the throw, which reads the victim's facing. From here the state stream returns to
  // sending the zombie's own velocity and position.
  TargetPC.Reset();
  Invoke("Active", kRearmSeconds);
  if (LocalControls* controls = CurrentControls()) controls->ResetFallCheck();
}

void Player_Zombie::Active() {
  active = true;
  if (Trigger) Trigger->SetEnabled(true);
}

void Player_Zombie::dMotion() {
  if (PC && PC->ani && PC->ani->GetBool("Attack")) PC->ani->SetBool("Attack", false);
}

const engine::MethodTable& Player_Zombie::Methods() const {
  // Invoke looks methods up by these names, so "Active" must match the string used in Release.
  static const engine::MethodTable table = engine::MethodTable::Of<Player_Zombie>()
                                               .Add("DealTarget", &Player_Zombie::DealTarget)
                                               .Add("Active", &Player_Zombie::Active)
                                               .Add("dMotion", &Player_Zombie::dMotion);
  return table;
}
