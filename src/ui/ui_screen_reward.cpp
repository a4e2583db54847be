/*
 * Fills a screen pop-up, plays its sound and destroys it when its time is up; ShowScreenReward
 * creates one and hands it to setReward.
 */
#include "ui/ui_screen_reward.h"

#include <string>

#include "core/main_manager.h"
#include "ui/ui_manager.h"

namespace {
constexpr const char* kRoutine = "Exe";
}

void UI_ScreenReward::setReward(int coin, int exp, float des) {
  if (CoinText) CoinText->SetText("x" + std::to_string(coin));
  if (ExpText) ExpText->SetText("x" + std::to_string(exp));
  // Set before the start because Exe copies it once; a later change to destime does not alter a
  // running countdown.
  destime = des;
  StopRoutine(kRoutine);
  StartRoutine(kRoutine, Exe());
  if (AS) {
    if (AS->IsPlaying()) AS->Stop();
    AS->Play();
  }
}

engine::Routine UI_ScreenReward::Exe() {
  double t = destime;
  for (;;) {
    if (t <= 0) {
      engine::Destroy(&gameObject());
      co_return;
    }
    t -= engine::World::kFixedDeltaTime;
    co_await engine::NextPhysicsStep();
  }
}

UI_ScreenReward* ShowScreenReward(const char* path, int coin, int exp, float seconds) {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  engine::World* world = engine::World::CurrentOrNull();
  const engine::Prefab* prefab = world ? world->LoadPrefab(path) : nullptr;
  // Tested before Instantiate, so a missing interface or resource leaves no stray object in the
  // world.
  if (!ui || !ui->WindowPanel || !prefab) return nullptr;
  engine::GameObject* root = world->Instantiate(*prefab, ui->WindowPanel.Get());
  auto* popup = root ? root->GetComponent<UI_ScreenReward>() : nullptr;
  if (popup) popup->setReward(coin, exp, seconds);
  return popup;
}
