#include "characters/player_hp.h"

#include <algorithm>

#include "characters/player_controller.h"
#include "match/match_hub.h"
#include "ui/ui_manager.h"

void ShowHealthBar(int hp) {
  if (UIManager* ui = match::Interface(); ui && ui->HP) ui->HP->SetValue(static_cast<float>(hp) / Player_HP::kMaxHP);
}

int Player_HP::addHP(int hp, bool mine) {
  HP = std::min(HP + hp, kMaxHP);
  if (mine) ShowHealthBar(HP);
  return HP;
}

int Player_HP::addHP(float hp, bool mine) { return addHP(static_cast<int>(hp), mine); }

void Player_HP::Start() {
  // Only the local player's own avatar: another avatar arriving must not refill the bar.
  if (PC && PC->_mine && !PC->AI) ShowHealthBar(kMaxHP);
}
