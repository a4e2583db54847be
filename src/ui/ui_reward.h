#pragma once
// The world pop-up of a gain: rises above the local avatar with the gold and experience just
// earned, then goes back to the pool GC_UIReward for the next reward.
#include "platform/audio.h"
#include "platform/engine.h"

class NameText3D;

class UI_Reward : public engine::Component {
 public:
  static constexpr const char* kPath = "UI/UIReward";
  static constexpr float kRiseSeconds = 1.7f;
  static constexpr float kRiseSpeed = 0.7f;  // units a second, in the parent's space

  engine::Ref<engine::GameObject> Coin;  // the gold part
  engine::Ref<engine::GameObject> Exp;   // the experience part
  engine::Ref<NameText3D> CoinText;
  engine::Ref<NameText3D> ExpText;
  engine::Ref<audio::Source> AS;  // the gain sound

  // Shows each part exactly when its amount is above 0 (a reused pop-up keeps no stale part),
  // writes "x<coin>" and "x<exp>", starts the rise and plays the gain sound from its start.
  void setReward(int coin, int exp);

 private:
  // Rises for 1.7 s by physics steps, upright in the world, then parks in the pool.
  engine::Routine Exe();
  void ReturnToPool();
};

// Builds the pop-up that "UI/UIReward" names: the two parts with their texts and the sound.
void BuildWorldReward(engine::GameObject& root);
