#pragma once
// The avatar's health. Damage, healing and death are decided on the avatar's owner; this is
// the holder the movement, the state stream and the set-up read. Regeneration, damage and
// the death's consequences come with the combat code.
#include "platform/engine.h"

class Player_Controller;

class Player_HP : public engine::Component {
 public:
  static constexpr int kMaxHP = 100;

  engine::Ref<Player_Controller> PC;
  int HP = kMaxHP;   // never above 100; no lower bound
  bool Heal2 = false;  // a strong-heal regeneration is running
  int c = 0;           // regeneration ticks still to come

  // The one way to change the health; with mine, the health bar follows. Returns the new HP.
  int addHP(int hp, bool mine);
  // The whole-number part of hp, dropped toward zero.
  int addHP(float hp, bool mine);
  int getHP() const { return HP; }

  // The health bar starts full for the local player's own avatar.
  void Start() override;
};

// Shows hp / 100 on the local health bar, when there is one.
void ShowHealthBar(int hp);
