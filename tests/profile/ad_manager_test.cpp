// The rewarded video on a whole offline game client, with the ads layer's scripted outcomes.
#include "profile/ad_manager.h"

#include <gtest/gtest.h>

#include "app/game_world.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "match/game_manager.h"
#include "match/join_player.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/network.h"
#include "platform/widgets.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_reward.h"

namespace {

using ads::Outcome;

// Each test gets its own fixture and game world, which moves only when a helper steps it, so all
// times are simulated. Start comes first: hub() may be null until it has run, and ad(), Gold() and
// Popups() use it unchecked. The accessors look their object up on each call, so they still work
// after a test has put another world in place.
class RewardedVideo : public ::testing::Test {
 protected:
  // The outcomes are scripted before the main scene asks for its first video.
  void Start(std::initializer_list<Outcome> outcomes) {
    world->GetService<ads::Service>()->Script(outcomes);
    EncryptedPrefs::Install(*world).SetString("Name", "viewer");  // straight to the lobby
    ASSERT_TRUE(RunUntil([&] { return hub() && hub()->Server->Connected && net().InRoom(); }, 5));
  }
  // The condition is tested before each step, so one that already holds costs no game time, and
  // once more after the last step, so a change made by that step still counts.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += engine::World::kHeadlessFrame) {
      if (done()) return true;
      world->Step(engine::World::kHeadlessFrame);
    }
    return done();
  }
  void Run(double seconds) { world->RunFor(seconds); }
  MainManager* hub() { return world->GetSingleton<MainManager>(); }
  ADManager& ad() { return *hub()->AD; }
  network::Client& net() { return *world->GetService<network::Client>(); }
  ads::RewardedVideo& video() { return world->GetService<ads::Service>()->Rewarded(); }
  int Gold() { return hub()->Info->getGold(); }
  std::vector<UI_ScreenReward*> Popups() {
    return hub()->UI->WindowPanel->GetComponentsInChildren<UI_ScreenReward>(true);
  }
  bool LobbyButtonShows() { return hub()->UI->Window && ad().LobyAD->ActiveSelf(); }
  // The lobby's watch-ad button, once the check has shown it.
  void TapLobbyButton() {
    ASSERT_TRUE(RunUntil([&] { return LobbyButtonShows(); }, 1.5)) << "the button shows within 0.5 s of the load";
    ASSERT_TRUE(widgets::Press(*world, "UI/LobyPanel/ADButton"));
    EXPECT_FALSE(LobbyButtonShows());
    EXPECT_TRUE(ad().ADview);
  }
  // A survivor avatar of the local player, as the master's spawn order makes it.
  void EnterRound() {
    engine::World::Scope scope(*world);
    hub()->Game->JoinGame();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(hub()->Game->joinPlayer); }, 3));
    Run(2);  // the bots' round makes way for the player's
    hub()->Game->joinPlayer->PlayerCreate(false, {net().LocalActorNumber(), 0});
    ASSERT_TRUE(hub()->Controll->PC);
  }

  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
};

TEST_F(RewardedVideo, EachOutcomePaysOnceOrNotAtAllWithOnePopupPerPayment) {
  const struct {
    const char* what;
    Outcome outcome;
    bool pays;
  } cases[] = {
      {"reward, then close", Outcome::Rewarded, true},
      {"close without the reward", Outcome::ClosedEarly, false},
      {"reward after the close", Outcome::RewardedAfterClose, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gold, pop-ups and scripted outcomes must not pass from one case to the next. The new world
    // is built before the assignment destroys the old one, so both exist for a moment.
    world = app::CreateGameWorld({});
    Start({c.outcome});
    int before = Gold();
    TapLobbyButton();
    ASSERT_TRUE(RunUntil([&] { return !video().IsShowing(); }, 6));
    Run(0.3);  // the payment 0.2 s after the close, the clean-up after 0.25 s
    EXPECT_FALSE(ad().ADview);
    int paid = Gold() - before;
    if (c.pays) {
      // The sum varies from 290 to 529, so the test bounds it and then holds the pop-up to what
      // was booked: a gain of 300 has to read x300 for coins and x0 for experience.
      EXPECT_GE(paid, 290);
      EXPECT_LT(paid, 530);
      ASSERT_EQ(Popups().size(), 1u);
      EXPECT_EQ(Popups()[0]->CoinText->Text(), "x" + std::to_string(paid));
      EXPECT_EQ(Popups()[0]->ExpText->Text(), "x0");
    } else {
      EXPECT_EQ(paid, 0);
      EXPECT_TRUE(Popups().empty());
    }
    EXPECT_TRUE(video().IsLoading() || video().IsLoaded()) << "the next video was asked for";
    Run(6);  // a second video: nothing more is paid for the first
    EXPECT_EQ(Gold() - before, paid);
    EXPECT_TRUE(Popups().empty()) << "the pop-up lives 2 s";
  }
}

TEST_F(RewardedVideo, NoFillKeepsTheButtonsHiddenAndIsRetriedLater) {
  Start({Outcome::NoFill, Outcome::LoadFails, Outcome::Rewarded});
  ASSERT_TRUE(RunUntil([&] { return video().LastLoadError() == ads::LoadError::NoFill; }, 3));
  // Shorter than the first wait of 2 s, so the checks below fall between the failure and the
  // retry.
  Run(1.5);
  EXPECT_FALSE(LobbyButtonShows());
  EXPECT_FALSE(video().IsLoading()) << "the retry waits";
  // Retries after 2 s, then after 4 s more; the third load brings a video and the button.
  ASSERT_TRUE(RunUntil([&] { return video().LastLoadError() == ads::LoadError::Failed; }, 3));
  EXPECT_FALSE(LobbyButtonShows());
  ASSERT_TRUE(RunUntil([&] { return LobbyButtonShows(); }, 6));
  EXPECT_TRUE(video().IsLoaded());
}

TEST_F(RewardedVideo, ATapWithNothingLoadedOnlyAsksForAVideo) {
  world->App().isIOS = true;  // where a tap mutes the game
  // EnterRound alone takes at least 2 s, enough for a retry to start, so the next loads are
  // scripted to fail too and no video is ready at the tap.
  Start({Outcome::NoFill, Outcome::NoFill, Outcome::NoFill});
  EnterRound();
  // Between a failed load and its retry.
  ASSERT_TRUE(RunUntil([&] { return !video().IsLoading() && video().LastLoadError().has_value(); }, 3));
  // The gap matters: during a load IsLoading would be true anyway, and checking it after the tap
  // would prove nothing.
  engine::World::Scope scope(*world);
  ad().RewardADCall();
  EXPECT_FALSE(ad().ADview);
  EXPECT_FLOAT_EQ(audio::MixerOf(*world).ListenerVolume(), 1);
  EXPECT_TRUE(video().IsLoading());
  // Longer than the 0.1 s after which a tap with a loaded video is expected to have removed the
  // avatar.
  Run(0.2);
  EXPECT_TRUE(hub()->Controll->PC) << "the avatar stays";
  EXPECT_TRUE(net().IsMasterClient());
}

TEST_F(RewardedVideo, ATapDuringPlayRemovesTheAvatarBeforeTheVideo) {
  Start({Outcome::Rewarded});
  ASSERT_TRUE(RunUntil([&] { return video().IsLoaded(); }, 3));
  EnterRound();
  // Longer than the 0.5 s the button's check may take, so it has had time to see the avatar.
  Run(0.6);
  EXPECT_FALSE(ad().GameAD->ActiveSelf()) << "hidden while the avatar lives";
  engine::World::Scope scope(*world);
  ad().RewardADCall();
  Run(0.1);
  EXPECT_FALSE(hub()->Controll->PC);
  EXPECT_TRUE(video().IsShowing());
}

TEST_F(RewardedVideo, PauseHoldsMessagesAndSetsTheKeepAliveByWhatThePlayerDoes) {
  Start({Outcome::Rewarded});
  // The first pause expects the master's value, and the tap at the end needs a loaded video.
  ASSERT_TRUE(RunUntil([&] { return hub()->Game->MasterClient && video().IsLoaded(); }, 3));
  // Switches the pause, checks that messages are dispatched only while the game runs, and returns
  // the keep-alive for the caller to compare. Each case also resumes, which brings the value back
  // to kKeepAliveVideo before the next one.
  auto pause = [&](bool paused) {
    world->SetPaused(paused);
    EXPECT_EQ(net().DispatchIncoming(), !paused);
    return net().KeepAliveInBackground();
  };
  EXPECT_EQ(pause(true), ADManager::kKeepAliveMaster) << "the master in the lobby";
  EXPECT_EQ(pause(false), ADManager::kKeepAliveVideo);
  EnterRound();
  EXPECT_EQ(pause(true), ADManager::kKeepAlivePlaying);
  EXPECT_EQ(pause(false), ADManager::kKeepAliveVideo);
  {
    engine::World::Scope scope(*world);
    ad().RewardADCall();
  }
  // No step follows the tap, so the choice must rest on what RewardADCall sets at once.
  EXPECT_EQ(pause(true), ADManager::kKeepAliveVideo) << "during the video";
  EXPECT_EQ(pause(false), ADManager::kKeepAliveVideo);
}

}  // namespace
