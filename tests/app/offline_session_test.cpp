// A long single-player session of the game as `horde --headless` builds it, and what its log
// tells of the connection and the loading overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_world.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "platform/network.h"
#include "profile/encrypted_prefs.h"
#include "ui/ui_manager.h"

namespace {

// The last logged line that contains `prefix`, from `prefix` on; "" when none.
std::string LastLine(const std::vector<std::string>& log, const std::string& prefix) {
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (auto at = it->find(prefix); at != std::string::npos) return it->substr(at);
  return {};
}

int Count(const std::vector<std::string>& log, const std::string& text) {
  int n = 0;
  for (const std::string& line : log) n += line.find(text) != std::string::npos;
  return n;
}

TEST(OfflineSession, FiveMinutesOfSinglePlayerStayInTheRoomWithoutTheOverlay) {
  app::WorldSetup setup;
  setup.language = "en";
  setup.logScreen = true;                    // as a headless run
  auto world = app::CreateGameWorld(setup);  // no relay: the game falls back to playing alone
  std::vector<std::string> log;
  world->SetLogSink([&](engine::LogLevel, const std::string& line) { log.push_back(line); });
  engine::World::Scope scope(*world);
  EncryptedPrefs::Current().SetString("Name", "tester");  // a returning player
  auto* net = world->GetService<network::Client>();
  ASSERT_NE(net, nullptr);

  world->RunFor(300);

  MainManager* mm = MainManager::MM();
  ASSERT_NE(mm, nullptr);
  EXPECT_TRUE(net->OfflineMode());
  EXPECT_TRUE(net->InRoom());
  EXPECT_TRUE(mm->Server->Connected);
  EXPECT_FALSE(mm->UI->Loading->ActiveInHierarchy());
  // What the player saw, as the log tells it: the fallback, the one offline room, no drop.
  EXPECT_EQ(LastLine(log, "network: "), "network: in a room, offline");
  EXPECT_EQ(LastLine(log, "screen: loading "), "screen: loading off");
  EXPECT_EQ(Count(log, "network: in a room, offline"), 1);
  EXPECT_EQ(Count(log, "network: disconnected, offline"), 0);
  EXPECT_EQ(Count(log, "screen AlertText: Disconnected from the server|You are connected in offline mode"), 1);
}

}  // namespace
