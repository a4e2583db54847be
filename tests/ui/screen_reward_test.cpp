// The screen reward pop-ups: a won round's from "UI/GameReward" for 5.5 s, a video's from
// "UI/ScreenReward" for 2 s, each under the window panel with both figures and the gain sound.
#include <gtest/gtest.h>

#include "support/game/ui_world.h"
#include "ui/ui_screen_reward.h"

namespace {

class ScreenReward : public UiWorld {
 protected:
  std::vector<UI_ScreenReward*> Popups() { return ui->WindowPanel->GetComponentsInChildren<UI_ScreenReward>(true); }
  // Physics steps until the pop-up is gone.
  int StepsAlive() {
    int steps = 0;
    while (!Popups().empty() && steps < 1000) Steps(1), ++steps;
    return steps;
  }
};

TEST_F(ScreenReward, AWonRoundShowsTheBoostedFiguresFor5Point5Seconds) {
  game->inGameTeam = PlayerTeam::Human;
  game->GameTime = 100;
  game->RewardGameWin(PlayerTeam::Human, 30, 21);
  ASSERT_EQ(Popups().size(), 1u);
  UI_ScreenReward& popup = *Popups()[0];
  EXPECT_EQ(popup.gameObject().Name(), "GameReward");
  EXPECT_EQ(popup.CoinText->Text(), "x45");
  EXPECT_EQ(popup.ExpText->Text(), "x31");
  EXPECT_TRUE(popup.AS->IsPlaying());
  EXPECT_NEAR(StepsAlive() * kStep, 5.5, 2 * kStep);
  game->RewardGameWin(PlayerTeam::Zombie, 30, 21);  // not the side the player played
  EXPECT_TRUE(Popups().empty());
}

TEST_F(ScreenReward, AVideosPopupLivesTheSecondsItIsGiven) {
  UI_ScreenReward* popup = ShowScreenReward(UI_ScreenReward::kScreenPath, 300, 0, 2.0f);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->gameObject().Name(), "ScreenReward");
  EXPECT_EQ(popup->CoinText->Text(), "x300");
  EXPECT_EQ(popup->ExpText->Text(), "x0");
  EXPECT_NEAR(StepsAlive() * kStep, 2.0, 2 * kStep);
}

}  // namespace
