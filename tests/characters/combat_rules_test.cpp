// The arithmetic of damage and kill credit.
#include "characters/combat_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the combat_rules functions against fixed results, without a world. Grab damage is cut to
// a whole number after each factor: 49 x 1.35 = 66.15 becomes 66, and 66 x 1.15 = 75.9 becomes 75,
// where carrying the fraction along would give 76. The bonus of 3 per grade comes last.
TEST(CombatRules, GrabDamageAppliesSitThenLastMinuteThenTheBonus) {
  struct Case {
    int roll;
    bool sitting, lastMinute;
    int grade, damage;
  } cases[] = {
      {35, false, false, 0, 35},  {49, false, false, 0, 49}, {40, true, false, 0, 54},  // 40 x 1.35
      {40, false, true, 0, 46},                                                         // 40 x 1.15
      {49, true, true, 8, 99},                                                          // 66, then 75, plus 24
      {49, false, false, 8, 73},  {35, false, false, 3, 44}, {35, false, false, 99, 59},
      {35, false, false, -5, 35},  // grades held to 0..8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << " sit " << c.sitting << " last " << c.lastMinute
                                    << " grade " << c.grade);
    EXPECT_EQ(combat_rules::GrabDamage(c.roll, c.sitting, c.lastMinute, combat_rules::AttackBonus(c.grade)), c.damage);
  }
}

// Without a hold both amounts come back whole. With one, 25 becomes 17 and 15 becomes 11, so the
// reduction is not the same share in the two rows.
TEST(CombatRules, AZombieHoldingASurvivorBurnsLess) {
  EXPECT_EQ(combat_rules::FireDamage(25, false, false), 25);
  EXPECT_EQ(combat_rules::FireDamage(25, false, true), 17);
  EXPECT_EQ(combat_rules::FireDamage(15, true, false), 15);
  EXPECT_EQ(combat_rules::FireDamage(15, true, true), 11);
}

TEST(CombatRules, KillRewardGrowsFromTheThirdKillAndStaysFinite) {
  // h 3, 10 users: coin m x (3 x 2 x 2.75 + 3) = m x 19.5, exp 3 x 1.7 x 2.25 + 2.5 = 13.975.
  EXPECT_EQ(combat_rules::KillReward(1, 3, 10).coin, 19);
  EXPECT_EQ(combat_rules::KillReward(2, 3, 10).coin, 19);
  EXPECT_EQ(combat_rules::KillReward(3, 3, 10).coin, 22);   // x 1.15
  EXPECT_EQ(combat_rules::KillReward(10, 3, 10).coin, 29);  // x 1.5
  EXPECT_EQ(combat_rules::KillReward(1, 3, 10).exp, 13);
  float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(combat_rules::KillReward(1, inf, 10).coin, 19) << "the ratio is held to what a room can produce";
  EXPECT_EQ(combat_rules::KillReward(1, std::nanf(""), 0).coin, 5);  // ratio 1, no users
  // The largest streak and a huge room must still give a positive coin count, not one that has run
  // past the range of int.
  EXPECT_GT(combat_rules::KillReward(std::numeric_limits<int>::max(), 3, 1000000).coin, 0);
}

// Places 0 and 1 share a key, as do 4 and 5; streak numbers go into the key as they are.
TEST(CombatRules, PlaceAndStreakKeys) {
  const char* places[] = {"s1", "s1", "s2", "s3", "s4", "s4"};
  for (int n = 0; n <= 5; ++n) EXPECT_EQ(combat_rules::PlaceKey(n), places[n]) << n;
  EXPECT_EQ(combat_rules::StreakKey(2), "t2");
  EXPECT_EQ(combat_rules::StreakKey(12), "t12");
}

}  // namespace
