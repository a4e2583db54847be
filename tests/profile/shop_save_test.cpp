// What a purchase leaves in lasting storage: a fresh store on the same file reads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/game/profile_world.h"
#include "support/game/shop_scene.h"

namespace shop_test {
namespace {

// Buys something in a shop scene that saves to a file, lets that scene go, and reads the gold and
// one slot key back through a new world on the same file. The values expected are those the scene
// itself held after the purchase, so random draws need no fixed result. The scene has to be gone
// before the second world opens the file, which the inner block of the test ensures.
struct ReadBack {
  explicit ReadBack(const std::string& path)
      : store(world.AddService<prefs::Store>(path)), config(world.AddService<settings::Settings>()) {
    profile_test::InstallProfileKeys(world, config);
  }
  // The default of -1 tells a key that is absent from one stored as 0, the value of an emptied
  // slot.
  int Get(const std::string& key) { return EncryptedPrefs::Install(world).GetInt(key, -1); }

  // Members are initialized in the order declared here: the world must come first, because the
  // store and the settings are services added to it.
  engine::World world{"readback"};
  prefs::Store& store;
  settings::Settings& config;
  engine::World::Scope scope{world};
};

struct SavedPurchase {
  const char* name;
  std::function<void(ShopScene&)> buy;
  const char* key;  // a slot key the purchase changes
};

class SavedTest : public ::testing::TestWithParam<SavedPurchase> {
 protected:
  // The case name is part of the path, so the cases do not share a file.
  std::string path =
      (std::filesystem::temp_directory_path() / ("horde_shop_" + std::string(GetParam().name) + ".prefs")).string();
  void TearDown() override { std::filesystem::remove(path); }
};

TEST_P(SavedTest, GoldAndTheBoughtSlotReachTheFileTogether) {
  // A run that was killed never reached TearDown and may have left its file behind.
  std::filesystem::remove(path);
  int gold = 0, value = 0;
  {
    ShopScene scene(path);
    scene.SetSlot(2, true, 7, 12, 13, 5);
    scene.Select(2, true);
    scene.SetGold(300);
    // Puts the state before the purchase on disk, so a purchase that is not saved reads back as
    // 300 gold and fails.
    scene.Encrypted().Save();
    GetParam().buy(scene);
    gold = scene.info->getGold();
    value = scene.Encrypted().GetInt(GetParam().key, -1);
    // Proves that something was bought; without it, a purchase that did nothing would match the
    // file just as well.
    ASSERT_LT(gold, 300);
  }
  ReadBack fresh(path);
  EXPECT_EQ(fresh.Get("Coin"), gold);
  EXPECT_EQ(fresh.Get(GetParam().key), value);
}

// Character watches the grade, which goes from 5 to 0 whatever is drawn, while the character
// number could come out as 7 again.
INSTANTIATE_TEST_SUITE_P(Shop, SavedTest,
                         ::testing::Values(SavedPurchase{"Character",
                                                         [](ShopScene& s) {
                                                           s.shop->pickzombieChar();
                                                           s.Confirm();
                                                         },
                                                         "ZombieGrade2"},
                                           SavedPurchase{"Decoration",
                                                         [](ShopScene& s) {
                                                           s.shop->pickDecoZombie();
                                                           s.Confirm();
                                                         },
                                                         "ZombieDeco2"},
                                           SavedPurchase{"UpgradeFailure",
                                                         [](ShopScene& s) {
                                                           s.shop->UpgradeZombie();
                                                           s.Confirm();
                                                           // Draws 99: a failure at any grade.
                                                           for (uint64_t seed = 1;; ++seed) {
                                                             // Tries seeds on a separate generator, so the
                                                             // world's own draws are untouched until a fitting
                                                             // seed is found.
                                                             engine::Random probe(seed);
                                                             if (probe.Range(0, 100) != 99) continue;
                                                             s.world.Rng().Seed(seed);
                                                             break;
                                                           }
                                                           // The result arrives about 1.5 seconds after the
                                                           // confirm; gold and slot change only then.
                                                           s.Run(2);
                                                         },
                                                         "ZombieCharacter2"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace shop_test
