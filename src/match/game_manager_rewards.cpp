// Paying round rewards to the local player.
#include "characters/match_hub.h"
#include "core/main_manager.h"
#include "core/round_rules.h"
#include "match/game_manager.h"
#include "profile/info_manager.h"
#include "ui/ui_reward.h"
#include "ui/ui_screen_reward.h"

namespace {

constexpr float kPopupHeight = 0.8f;

// The log line is written even when there is no profile to credit.
void Pay(const char* what, int coin, int exp) {
  match::RoundLog(engine::Concat("reward ", what, ": ", coin, " gold, ", exp, " exp"));
  MainManager* mm = match::Hub();
  if (!mm || !mm->Info) return;
  mm->Info->addGold(coin);
  mm->Info->addExp(exp);
}

}  // namespace

void GameManager::RewardGameWin(PlayerTeam winteam, int coin, int exp) {
  // The clock runs down, so a high GameTime means the round ended early and pays nothing. The side
  // compared is the one held when play began, whatever GameTeam is now.
  if (winteam != inGameTeam || GameTime > round_rules::kWinRewardLastClock) return;
  coin = round_rules::Boost(coin);
  exp = round_rules::Boost(exp);
  ShowScreenReward(UI_ScreenReward::kGamePath, coin, exp, UI_ScreenReward::kGameSeconds);
  Pay("win", coin, exp);
}

void GameManager::UIReward(engine::GameObject* pos, int coin, int exp, const char* what) {
  coin = round_rules::Boost(coin);
  exp = round_rules::Boost(exp);
  MainManager* mm = match::Hub();
  engine::GameObject* popup = nullptr;
  if (mm && mm->GC_UIReward && mm->GC_UIReward->ChildCount() > 0 && pos) {
    // Moving the pooled pop-up under pos takes it out of the pool, so the next reward gets
    // another. Without pos no pop-up appears, but the reward is still paid.
    popup = mm->GC_UIReward->Child(0);
    popup->SetParent(pos);
    popup->SetActive(true);
  } else if (const engine::Prefab* prefab = world().LoadPrefab(UI_Reward::kPath); prefab && pos) {
    popup = world().Instantiate(*prefab, pos);
  }
  if (popup) {
    popup->SetPosition(pos->Position() + engine::Vec3{0, kPopupHeight, 0});
    if (auto* reward = popup->GetComponent<UI_Reward>()) reward->setReward(coin, exp);
  }
  Pay(what, coin, exp);
}
