/*
 * Keeps health capped at 100 by sending both the integer and the float path through one addHP, and
 * runs the strong heal as a chain of delayed Heal calls that share the counter c.
 */
#include "characters/player_hp.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "ui/ui_manager.h"

void ShowHealthBar(int hp) {
  if (UIManager* ui = match::Interface(); ui && ui->HP) ui->HP->SetValue(static_cast<float>(hp) / Player_HP::kMaxHP);
}

int Player_HP::addHP(int hp, bool mine) {
  // Widened, so that no sum of two ints overflows.
  HP = static_cast<int>(std::clamp<long long>(static_cast<long long>(HP) + hp, INT_MIN, kMaxHP));
  if (mine) ShowHealthBar(HP);
  return HP;
}

int Player_HP::addHP(float hp, bool mine) {
  if (std::isnan(hp)) return HP;  // NaN adds nothing
  // Bounded before the cast, because converting a float beyond int's range is undefined; -7.9
  // becomes -7.
  return addHP(static_cast<int>(std::clamp(hp, -1e9f, 1e9f)), mine);
}

void Player_HP::setHeal2() {
  Heal2 = true;
  heal2From_ = HP;
  c = kHeal2Ticks;
  Invoke("Heal", kHeal2Seconds);
}

void Player_HP::Heal() {
  --c;
  addHP(kHeal2PerTick, PC && PC->_mine && !PC->AI);
  // Exactly 0, so the end is logged once: when two chains share c, the tick after it takes c to
  // -1.
  if (c == 0 && PC)
    match::RoundLog(engine::Concat("strong heal of ", PC->PlayerName, " over: HP ", heal2From_, " -> ", HP));
  if (c > 0)
    Invoke("Heal", kHeal2Seconds);
  else
    Heal2 = false;
}

void Player_HP::Start() {
  // Only the local player's own avatar: another avatar arriving must not refill the bar.
  if (PC && PC->_mine && !PC->AI) ShowHealthBar(kMaxHP);
}

const engine::MethodTable& Player_HP::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Player_HP>().Add("Heal", &Player_HP::Heal);
  return table;
}
