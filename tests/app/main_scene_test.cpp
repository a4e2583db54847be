// The main scene as the game builds it: the hub's managers wired to the interface and content.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "core/main_manager.h"
#include "looks/skin_loader.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "profile/info_manager.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

namespace {
// Each test builds its own game world with the default setup and runs it for 2.5 seconds before
// touching anything. The tests then press widgets by their scene path and read the outcome from
// labels, prefs and the hub's managers. Those that go through the hub enter a World::Scope before
// they call MainManager::MM().
struct MainScene : ::testing::Test {
  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
  void SetUp() override { world->RunFor(2.5); }
};
}  // namespace

TEST_F(MainScene, CharacterArrowsBrowseTheSlotsAndRememberTheChoice) {
  engine::World::Scope scope(*world);
  UIManager* ui = MainManager::MM()->UI.Get();
  ui->inLoby();
  ui->CharWindow->SetActive(true);
  ASSERT_TRUE(widgets::Press(*world, "UI/Window/CharWindow/HumanRight"));
  // The left arrow wraps: one step down from slot 1 lands on 20, while the right arrow above goes
  // from 1 to 2.
  ASSERT_TRUE(widgets::Press(*world, "UI/Window/CharWindow/ZombieLeft"));
  EXPECT_EQ(ui->Char_HumanSlot->PlainText(), "2 / 20");
  EXPECT_EQ(ui->Char_ZombieSlot->PlainText(), "20 / 20");
  EXPECT_EQ(prefs::Current().GetInt("SelectHumanSlot"), 2);
  EXPECT_EQ(prefs::Current().GetInt("SelectZombieSlot"), 20);
  world->Step(engine::World::kHeadlessFrame);
  CharacterManager* chars = MainManager::MM()->Char.Get();
  EXPECT_EQ(chars->LobyHuman->Skin->ChildCount(), 1u) << "one skin model on the lobby survivor";
}

TEST_F(MainScene, TheGameContentIsRegistered) {
  for (const char* path : {"BWF", "UI/TextBox", "Map/MapElement", "Map/0/Map 1", "Map/0/Map 0", "Map/3/MapLadder",
                           "UI/Item/0", "Effect/HitHuman", "Player/Skin/Human/Skin 449", "Player/Skin/Zombie/Skin 0",
                           "Player/Deco/Deco 492", "Player/Grade/Zombie/8"})
    EXPECT_NE(world->LoadPrefab(path), nullptr) << path;
}

TEST_F(MainScene, TheShopButtonsBuyWithTheProfilesGold) {
  engine::World::Scope scope(*world);
  MainManager* mm = MainManager::MM();
  // The check at the end is on the whole balance: starting gold plus 500 less the price must be
  // 300.
  mm->Info->addGold(500);
  mm->UI->inLoby();
  mm->UI->CharWindow->SetActive(true);
  mm->UI->Window->Shop_Open();
  ASSERT_TRUE(widgets::Press(*world, "UI/Window/CharWindow/ShopWindow/HumanPick"));
  world->Step(engine::World::kHeadlessFrame);
  // The purchase asks first: confirm on the left button of the dialog.
  ASSERT_TRUE(widgets::Press(*world, "UI/WindowPanel/TextBox/UB2"));
  // Time for the confirmed purchase to go through before the balance is read.
  world->RunFor(0.5);
  EXPECT_EQ(mm->Info->getGold(), 300);
}
