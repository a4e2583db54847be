// Zombie grade upgrades: refusals, the delayed result, its chances and its risk.
#include <gtest/gtest.h>

#include "support/game/shop_scene.h"

namespace shop_test {
namespace {

// A seed whose first draw from [0, 100) is r.
uint64_t SeedDrawing(int r) {
  // About one seed in a hundred fits, so the search is short. r must lie in 0 to 99, or the loop
  // does not end.
  for (uint64_t seed = 1;; ++seed) {
    engine::Random probe(seed);
    if (probe.Range(0, 100) == r) return seed;
  }
}

class UpgradeTest : public ShopTest {
 protected:
  // Selects the zombie slot, opens the upgrade and confirms it.
  void ConfirmUpgrade(int slot, int gold) {
    scene.Select(slot, true);
    scene.SetGold(gold);
    shop.UpgradeZombie();
    ASSERT_EQ(scene.DialogText(), scene.Text("shop_upgrade_zombie_info"));
    scene.Confirm();
  }
};

struct Outcome {
  const char* name;
  int slot;
  int grade;
  // At grade 7 the limit is 60 - 3 x 7 = 39, so 38 succeeds and 39 fails; at grade 0 the same edge
  // lies between 59 and 60.
  int draw;
  bool success;
  // A failure empties slot 2 (0) but puts slot 1 back to character 1; a success keeps 7.
  int characterAfter;
};

class UpgradeOutcomeTest : public UpgradeTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(UpgradeOutcomeTest, ResultComesAfterTheWaitAndFollowsTheDraw) {
  const Outcome& c = GetParam();
  scene.SetSlot(c.slot, true, 7, 12, 13, c.grade);
  // 100 gold against a price of 80 leaves 20 whether the upgrade succeeds or fails.
  ConfirmUpgrade(c.slot, 100);
  EXPECT_EQ(scene.PlaysOf("UpgradeSound"), 1);
  EXPECT_EQ(scene.ui->ZombieUpgradeEff->PlayCount(), 1);
  EXPECT_TRUE(info.upgradeactive);
  // Seeded after the confirm and before the wait ends, so the draw that decides the result is the
  // first one from this seed.
  scene.world.Rng().Seed(SeedDrawing(c.draw));
  // Together with the run of 0.2 below, this pins the result between 1.4 and 1.6 seconds after the
  // confirm.
  scene.Run(1.4);
  EXPECT_EQ(info.getGold(), 100);  // spent with the result, not before
  EXPECT_EQ(scene.Slot("Grade", c.slot, true), c.grade);
  scene.Run(0.2);
  EXPECT_FALSE(info.upgradeactive);
  EXPECT_EQ(info.getGold(), 20);
  EXPECT_EQ(scene.Slot("Character", c.slot, true), c.characterAfter);
  if (c.success) {
    // Success raises the grade by one and keeps both decorations; failure clears all three.
    EXPECT_EQ(scene.Slot("Grade", c.slot, true), c.grade + 1);
    EXPECT_EQ(scene.Slot("Deco", c.slot, true), 12);
    EXPECT_EQ(scene.Slot("DecoB", c.slot, true), 13);
    EXPECT_EQ(scene.PlaysOf("UpgradeSucessSound"), 1);
    EXPECT_EQ(scene.ui->ZombieUpgradeSucessEff->PlayCount(), 1);
    EXPECT_EQ(scene.ui->ZombieUpgradeFailEff->PlayCount(), 0);
  } else {
    EXPECT_EQ(scene.Slot("Grade", c.slot, true), 0);
    EXPECT_EQ(scene.Slot("Deco", c.slot, true), 0);
    EXPECT_EQ(scene.Slot("DecoB", c.slot, true), 0);
    EXPECT_EQ(scene.PlaysOf("UpgradeFailSound"), 1);
    EXPECT_EQ(scene.ui->ZombieUpgradeFailEff->PlayCount(), 1);
    EXPECT_EQ(scene.ui->ZombieUpgradeSucessEff->PlayCount(), 0);
  }
}

// Success needs a draw below 60 - 3 x grade.
INSTANTIATE_TEST_SUITE_P(Shop, UpgradeOutcomeTest,
                         ::testing::Values(Outcome{"GradeZeroHighestSuccess", 2, 0, 59, true, 7},
                                           Outcome{"GradeZeroLowestFailure", 2, 0, 60, false, 0},
                                           Outcome{"GradeSevenHighestSuccess", 2, 7, 38, true, 7},
                                           Outcome{"GradeSevenLowestFailure", 2, 7, 39, false, 0},
                                           Outcome{"FailedSlotOneFallsBackToCharacterOne", 1, 3, 99, false, 1},
                                           Outcome{"SlotOneSuccess", 1, 3, 0, true, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

struct Refusal {
  const char* name;
  int character;
  int grade;
  int gold;
  const char* dialogKey;
};

class UpgradeRefusalTest : public UpgradeTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpgradeRefusalTest, RefusesBeforeAnythingIsSpent) {
  const Refusal& c = GetParam();
  scene.SetSlot(2, true, c.character, 0, 0, c.grade);
  scene.Select(2, true);
  scene.SetGold(c.gold);
  shop.UpgradeZombie();
  EXPECT_EQ(scene.DialogText(), scene.Text(c.dialogKey));
  EXPECT_EQ(scene.Dialogs().size(), 1u);
  // Runs past the wait, so a result that was started despite the refusal would show in the gold.
  scene.Run(2);
  EXPECT_EQ(info.getGold(), c.gold);
  EXPECT_FALSE(info.upgradeactive);
}

// Grade 8 with 79 gold fails both checks and gets the full-grade dialog, so the grade is tested
// before the gold. The empty slot has exactly 80, enough to get past the gold check.
INSTANTIATE_TEST_SUITE_P(Shop, UpgradeRefusalTest,
                         ::testing::Values(Refusal{"FullGradeIsTestedFirst", 7, 8, 79, "shop_grade_full"},
                                           Refusal{"ShortGold", 7, 7, 79, "need_coin"},
                                           Refusal{"EmptySlot", 0, 0, 80, "not_skin"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpgradeTest, SecondConfirmWhileOneIsUnderWayDoesNothing) {
  scene.SetSlot(2, true, 7);
  scene.Select(2, true);
  scene.SetGold(200);
  // Both dialogs are opened before either confirm, as an upgrade under way is what the second
  // confirm must meet.
  shop.UpgradeZombie();
  shop.UpgradeZombie();
  scene.Confirm();
  scene.Confirm();
  scene.world.Rng().Seed(SeedDrawing(0));
  scene.Run(2);
  // One payment of 80 from 200; a second upgrade would leave 40 and play the sound again.
  EXPECT_EQ(info.getGold(), 120);
  EXPECT_EQ(scene.Slot("Grade", 2, true), 1);
  EXPECT_EQ(scene.PlaysOf("UpgradeSound"), 1);
}

TEST_F(UpgradeTest, SecondDialogConfirmedAfterReachingTheTopGradeIsRefused) {
  scene.SetSlot(2, true, 7, 0, 0, 7);
  scene.Select(2, true);
  scene.SetGold(200);
  shop.UpgradeZombie();
  shop.UpgradeZombie();
  scene.Confirm();
  // Draw 0 is below the limit of 39 at grade 7, so the first confirm reaches grade 8.
  scene.world.Rng().Seed(SeedDrawing(0));
  scene.Run(2);
  ASSERT_EQ(scene.Slot("Grade", 2, true), 8);
  // The gold of 120 would still pay for this one; only a fresh check of the grade at the confirm
  // can refuse it.
  scene.Confirm();
  EXPECT_EQ(scene.DialogText(), scene.Text("shop_grade_full"));
  scene.Run(2);
  EXPECT_EQ(scene.Slot("Grade", 2, true), 8);
  EXPECT_EQ(info.getGold(), 120);
}

TEST_F(UpgradeTest, ResultGoesToTheSlotOfTheConfirmAfterBrowsing) {
  scene.SetSlot(2, true, 7);
  scene.SetSlot(3, true, 8);
  ConfirmUpgrade(2, 100);
  // The selection moves while the upgrade of slot 2 is waiting for its result.
  scene.Select(3, true);
  // A failure is drawn because it empties the character, which shows at once which slot was hit.
  scene.world.Rng().Seed(SeedDrawing(99));
  scene.Run(2);
  EXPECT_EQ(scene.Slot("Character", 2, true), 0);
  EXPECT_EQ(scene.Slot("Character", 3, true), 8);
}

// The survivor side takes the same 80 gold, but after the wait its character, decoration and grade
// are unchanged.
TEST_F(UpgradeTest, SurvivorUpgradeOnlySpends) {
  scene.SetSlot(2, false, 7, 3, 0, 0);
  scene.Select(2, false);
  scene.SetGold(100);
  shop.UpgradeHuman();
  scene.Confirm();
  scene.Run(2);
  EXPECT_EQ(info.getGold(), 20);
  EXPECT_EQ(scene.Slot("Character", 2, false), 7);
  EXPECT_EQ(scene.Slot("Deco", 2, false), 3);
  EXPECT_EQ(scene.Slot("Grade", 2, false), 0);
}

}  // namespace
}  // namespace shop_test
