// Damage on the avatar's owner: a zombie's grab ("Deal") and a fire area's burn.
#include "characters/combat_rules.h"
#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "characters/player_zombie.h"
#include "core/main_manager.h"
#include "core/round_state.h"
#include "ui/sound_manager.h"
#include "world/effect_lifetimes.h"
#include "world/effect_pool.h"
#include "world/item_resources.h"

namespace {

constexpr float kHitEffectSeconds = 1.5f;
constexpr float kHitEffectHeight = 1.2f;
constexpr float kEscapeBoost = 3.5f;
constexpr int kNoKiller = -9;

// Without a round there is nothing to draw from, and the highest roll is used.
int RollDamage(int min, int max) {
  RoundState* round = CurrentRound();
  return round ? round->RollInt(min, max) : max;
}

// The health goes below 0 on a killing blow; the log says what is left, none.
int HealthLeft(int hp) { return hp < 0 ? 0 : hp; }

void PlayHitSound() {
  if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->HitSound);
}

void ShowHitEffect(engine::GameObject& victim) {
  MainManager* mm = match::Hub();
  engine::GameObject* pool = mm ? mm->GC_HitEff.Get() : nullptr;
  engine::GameObject* effect = TakeFromPool(pool, victim, kHitEffectPath);
  if (!effect) return;
  // The timer is given the pool along with the 1.5 s, so it knows where the effect belongs when
  // its time is up.
  if (auto* timer = effect->GetComponent<Effect_GCTimer>()) timer->setGC(pool, kHitEffectSeconds);
  effect->SetPosition(victim.Position() + engine::Vec3{0, kHitEffectHeight, 0});
}

}  // namespace

// Finds the zombie behind a "Deal" by view id and returns null unless it is a living zombie avatar
// and the call came from its owner. SentByOwner is asked of the attacker, not of this avatar,
// because the grabbing side sends the call.
Player_Controller* Player_Controller::Attacker(int id, const engine::CallInfo& info) const {
  network::Client* net = network::Current();
  network::NetworkView* view = net ? net->FindView(id) : nullptr;
  auto* attacker = view ? view->gameObject().GetComponent<Player_Controller>() : nullptr;
  if (!attacker || attacker->_team != PlayerTeam::Zombie || !attacker->Alive) {
    engine::LogError("avatar: refused \"Deal\" naming ", id, ", not a living zombie");
    return nullptr;
  }
  return attacker->SentByOwner(info, "Deal") ? attacker : nullptr;
}

void Player_Controller::Deal(const std::string&, int id, int, const engine::CallInfo& info) {
  if (!PlayPhaseRunning()) return;
  Player_Controller* attacker = Attacker(id, info);
  if (!attacker) return;
  // Every client that accepts the call shows the effect, but only the victim's own player hears
  // the hit, and only the owner changes health. Taking damage on the other clients as well would
  // count one grab several times.
  ShowHitEffect(gameObject());
  if (LocalPlayers()) PlayHitSound();
  if (_mine) TakeGrab(*attacker);
}

void Player_Controller::TakeGrab(const Player_Controller& attacker) {
  // A bot has no camera or controls of its own, so this is skipped for it; otherwise its grab
  // would shake up the master's own view and escape.
  if (LocalPlayers()) {
    if (CameraView* camera = CurrentCamera()) camera->WakeView();
    if (LocalControls* controls = CurrentControls()) controls->BoostEscape(kEscapeBoost);
  }
  int roll = RollDamage(combat_rules::kGrabRollMin, combat_rules::kGrabRollMax);
  // The roll is adjusted for a sitting victim, the last minute and the grade held by this client's
  // copy of the attacker.
  int d = combat_rules::GrabDamage(roll, motionType == AvatarMotion::Sit, round_state::LastMinute(),
                                   combat_rules::AttackBonus(attacker.Grade));
  if (!HP) return;
  // Damage goes in as a negative change and the new health comes back. If 5 health meets 8 damage,
  // left is -3: the log shows 0 and the avatar dies, naming the attacker's view id as killer.
  int left = HP->addHP(-d, !AI);
  match::RoundLog(
      engine::Concat("grabbed ", PlayerName, " by ", attacker.PlayerName, ": ", HealthLeft(left), " HP left"));
  if (left <= 0) Dead(attacker.PlayerName, attacker.pv ? attacker.pv->ViewId() : kNoKiller);
}

// There is no PlayPhaseRunning test as in Deal, and the call is direct rather than remote, so the
// ownership test here is what keeps the burn to one client.
void Player_Controller::DealFire(const std::string& name, int id) {
  // Fire burns in the ready phase too; the end screen freezes the result.
  if (!_mine || round_state::EndScreen()) return;
  if (LocalPlayers()) PlayHitSound();
  if (ani) ani->SetBool("Hit", true);
  bool lastMinute = round_state::LastMinute();
  int roll = lastMinute ? RollDamage(combat_rules::kLastMinuteFireRollMin, combat_rules::kLastMinuteFireRollMax)
                        : RollDamage(combat_rules::kFireRollMin, combat_rules::kFireRollMax);
  // Zombie is null on avatars without the add-on, so it is tested before TargetPC; a zombie that
  // currently has a target counts as holding.
  bool holding = Zombie && Zombie->TargetPC;
  if (!HP) return;
  int left = HP->addHP(-combat_rules::FireDamage(roll, lastMinute, holding), !AI);
  match::RoundLog(engine::Concat("burnt ", PlayerName, " by ", name, ": ", HealthLeft(left), " HP left"));
  if (left <= 0) Dead(name, id);
}
