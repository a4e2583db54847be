#pragma once
// The avatar's health. Damage and healing are applied only on the avatar's owner; the other
// clients learn the outcome through the avatar's remote calls and its state stream.
#include "platform/engine.h"

class Player_Controller;

class Player_HP : public engine::Component {
 public:
  static constexpr int kMaxHP = 100;
  static constexpr int kHeal2Ticks = 20;
  static constexpr int kHeal2PerTick = 2;
  static constexpr double kHeal2Seconds = 0.9;

  engine::Ref<Player_Controller> PC;
  int HP = kMaxHP;     // never above 100; no lower bound
  bool Heal2 = false;  // a strong-heal regeneration is running
  int c = 0;           // regeneration ticks still to come

  // The one way to change the health; with mine, the health bar follows. Returns the new HP.
  int addHP(int hp, bool mine);
  // The whole-number part of hp, dropped toward zero.
  int addHP(float hp, bool mine);
  int getHP() const { return HP; }

  // Starts the strong heal's regeneration: 20 ticks of 2 health, 0.9 s apart. A second start
  // while one runs resets the count and runs a second chain beside the first.
  void setHeal2();
  // One regeneration tick (a delayed call).
  void Heal();

  // The local player's own avatar starts the health bar full.
  void Start() override;

  const engine::MethodTable& Methods() const override;

 private:
  int heal2From_ = 0;  // the health when the regeneration started, for the round's log
};

// Shows hp / 100 on the local health bar, when there is one.
void ShowHealthBar(int hp);
