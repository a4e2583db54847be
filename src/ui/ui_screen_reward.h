#pragma once
// The screen pop-up of a gain: the gold and experience of a won round ("UI/GameReward") or of
// a watched video ("UI/ScreenReward"), created under UIManager.WindowPanel and removed after
// its lifetime. Never pooled.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/widgets.h"

class UI_ScreenReward : public engine::Component {
 public:
  static constexpr const char* kGamePath = "UI/GameReward";
  static constexpr const char* kScreenPath = "UI/ScreenReward";
  static constexpr float kGameSeconds = 5.5f;

  engine::Ref<widgets::Label> CoinText;
  engine::Ref<widgets::Label> ExpText;
  engine::Ref<audio::Source> AS;  // the gain sound
  float destime = kGameSeconds;   // lifetime in seconds

  // Shows "x<coin>" and "x<exp>", lives `des` seconds from now and plays the gain sound
  // from its start.
  void setReward(int coin, int exp, float des);

 private:
  // Counts the lifetime down by physics steps, then destroys the pop-up.
  engine::Routine Exe();
};

// Creates the pop-up from `path` under UIManager.WindowPanel and fills it; null when the
// interface or the resource is missing.
UI_ScreenReward* ShowScreenReward(const char* path, int coin, int exp, float seconds);
