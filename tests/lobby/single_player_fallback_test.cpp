// The whole game without a reachable room server: it must end up playing alone, offline.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "profile/encrypted_prefs.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

namespace {

TEST(SinglePlayerFallback, GameWithoutARelayGoesOfflineToTheLobbyWithTheAlert) {
  app::WorldSetup setup;
  setup.language = "en";
  auto world = app::CreateGameWorld(setup);  // no data folder: stores in memory, no relay
  engine::World::Scope scope(*world);
  std::vector<std::pair<double, std::string>> alerts;
  double offlineAt = -1;
  float seconds = 0;  // the time the alert was queued for

  // A returning player: a new one is asked for a nickname on the login screen after the join.
  EncryptedPrefs::Current().SetString("Name", "tester");
  auto* net = world->GetService<network::Client>();
  ASSERT_NE(net, nullptr);
  for (double t = 0; t < 5; t += engine::World::kHeadlessFrame) {
    world->Step(engine::World::kHeadlessFrame);
    MainManager* mm = MainManager::MM();
    if (!mm || !mm->UI) continue;
    if (offlineAt < 0 && net->OfflineMode()) offlineAt = world->RealTime();
    UI_AlertText& line = *mm->UI->AlertText;
    std::string shown = line.UL->Text();
    if (shown != " " && (alerts.empty() || alerts.back().second != shown)) {
      alerts.emplace_back(world->RealTime(), shown);
      seconds = line.alerttime;
    }
  }

  MainManager* mm = MainManager::MM();
  ASSERT_NE(mm, nullptr);
  UIManager& ui = *mm->UI;
  ServerManager& server = *mm->Server;
  EXPECT_TRUE(net->OfflineMode());
  ASSERT_TRUE(net->InRoom());
  EXPECT_TRUE(server.Connected);
  EXPECT_EQ(server.Servername, mm->Lang->getLang("server_single"));
  EXPECT_TRUE(ui.LobyPanel->ActiveSelf());
  EXPECT_FALSE(ui.Loading->ActiveSelf());
  EXPECT_FALSE(ui.Chat->gameObject().ActiveSelf());
  EXPECT_FALSE(ui.ChatInput->gameObject().ActiveSelf());
  // A refused connection does not change the saved choice.
  EXPECT_EQ(prefs::Current().GetInt("ServerSelect", -1), 0);

  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].second, mm->Lang->getLang("serverdisconnect"));
  EXPECT_NEAR(alerts[0].first - offlineAt, ServerManager::kAlertDelay, 2 * engine::World::kHeadlessFrame);
  EXPECT_FALSE(alerts[0].second.empty());
  EXPECT_FLOAT_EQ(seconds, ServerManager::kAlertSeconds);
}

}  // namespace
