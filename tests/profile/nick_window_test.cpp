// The first-nickname window of the real scene, end to end against a local registry.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/game_world.h"
#include "core/main_manager.h"
#include "platform/widgets.h"
#include "profile/info_manager.h"
#include "support/game/fake_registry.h"

TEST(NickWindow, TheConfirmButtonRegistersTheTypedName) {
  nickname_test::FakeRegistry registry;
  setenv("HORDE_NICKNAME_HOST", registry.Host().c_str(), 1);
  auto world = app::CreateGameWorld({});
  world->RunFor(2.5);  // into the main scene, with the new player's window open
  engine::World::Scope scope(*world);
  auto* input = world->Find("UI/NickJoin/NickInput")->GetComponent<widgets::Input>();
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->gameObject().ActiveInHierarchy());
  input->Type("탐험가");
  ASSERT_TRUE(widgets::Press(*world, "UI/NickJoin/NickButton"));

  InfoManager* info = MainManager::MM()->Info.Get();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (info->PlayerName != "탐험가" && std::chrono::steady_clock::now() < deadline) {
    world->Step(engine::World::kHeadlessFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(info->PlayerName, "탐험가");
  EXPECT_TRUE(registry.Holds("탐험가"));
  unsetenv("HORDE_NICKNAME_HOST");
}
