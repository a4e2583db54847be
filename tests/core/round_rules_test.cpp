// The round's arithmetic: the end decision with its overrides and the reward figures.
#include "core/round_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using round_rules::DecideEnd;

// The clock ends the round at 6 or below, and 7 still plays on. An empty side then overrides the
// time-over, and both sides empty override either win, but only while somebody is joined. That is
// why clock 6 with nobody anywhere stays TimeOver.
TEST(EndDecision, LaterTestsOverrideEarlierOnes) {
  const struct {
    int clock, humans, zombies, joined;
    // No value means that the round goes on.
    std::optional<EndType> end;
  } cases[] = {
      {100, 3, 2, 1, std::nullopt},
      {7, 3, 2, 1, std::nullopt},
      {6, 3, 2, 1, EndType::TimeOver},
      {0, 1, 1, 0, EndType::TimeOver},
      {100, 0, 2, 1, EndType::ZombieWin},
      {6, 0, 1, 1, EndType::ZombieWin},  // the clock runs out on the tick the last survivor goes
      {100, 2, 0, 1, EndType::HumanWin},
      {6, 2, 0, 3, EndType::HumanWin},
      {100, 0, 0, 1, EndType::NoPlayers},  // both sides gone on one tick, a user still joined
      {6, 0, 0, 2, EndType::NoPlayers},
      {100, 0, 0, 0, std::nullopt},  // nobody joined: a round of nothing goes on
      {6, 0, 0, 0, EndType::TimeOver},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecideEnd(c.clock, c.humans, c.zombies, c.joined), c.end)
        << c.clock << " " << c.humans << " " << c.zombies << " " << c.joined;
}

// The rows fit (users * 0.15 + 1) * 30 * ratio * d for coins and (users * 0.1 + 1) * 22 * ratio *
// d for experience, with the fraction cut off. Ten users at 1.5 and 0.9 give 101.25 and 59.4, paid
// as 101 and 59.
TEST(RewardFigures, WinRewardsFollowUsersRatioAndTheRandomFactor) {
  const struct {
    int users;
    float ratio, d;
    int coin, exp;
  } cases[] = {
      {10, 1.5f, 1.0f, 112, 66},  // (1.5+1)*30*1.5 = 112.5; (1+1)*22*1.5 = 66
      {10, 1.5f, 0.9f, 101, 59}, {10, 1.5f, 1.1f, 123, 72},
      {0, 1.0f, 1.0f, 30, 22},   {20, 3.0f, 1.1f, 396, 217},  // the most a room can pay: (3+1)*30*3*1.1, (2+1)*22*3*1.1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_rules::WinCoin(c.users, c.ratio, c.d), c.coin) << c.users << " " << c.ratio << " " << c.d;
    EXPECT_EQ(round_rules::WinExp(c.users, c.ratio, c.d), c.exp) << c.users << " " << c.ratio << " " << c.d;
  }
}

TEST(RewardFigures, SurvivorBonusOfATimeOverWithTenUsers) {
  // The arguments are the clock, the users and the ratio.
  EXPECT_EQ(round_rules::SurvivorCoin(6, 10, 1.5f), 45);
  // The boost is half as much again, cut to a whole number: 45 * 1.5 = 67.5 gives 67.
  EXPECT_EQ(round_rules::Boost(45), 67);
  // ((294 * 0.025 + 3) * (1.7 * 1.5)) + 5 = 31.39
  EXPECT_EQ(round_rules::SurvivorExp(6, 10, 1.5f), 31);
  // Later clocks pay less: 20 s of play at 186.
  EXPECT_LT(round_rules::SurvivorCoin(186, 10, 1.5f), round_rules::SurvivorCoin(6, 10, 1.5f));
}

// The rows fit HZ = 1 + humans / zombies / 10 and ZH = 1 + zombies / humans, where a divisor below
// 1 counts as 1 and a negative count as 0. For 8 against 2 that is 1 + 4 / 10 = 1.4 and 1 + 2 / 8
// = 1.25; for 10 against 0 it is 1 + 10 / 1 / 10 = 2.
TEST(RewardFigures, StartCountsOfZeroGiveFiniteRatios) {
  const struct {
    int humans, zombies;
    float hz, zh;
  } cases[] = {
      {8, 2, 1.4f, 1.25f}, {0, 0, 1.0f, 1.0f}, {10, 0, 2.0f, 1.0f}, {0, 3, 1.0f, 4.0f}, {-2, 1, 1.0f, 2.0f},
  };
  for (const auto& c : cases) {
    round_rules::Ratios r = round_rules::StartRatios(c.humans, c.zombies);
    EXPECT_FLOAT_EQ(r.HZratio, c.hz) << c.humans << " " << c.zombies;
    EXPECT_FLOAT_EQ(r.ZHratio, c.zh) << c.humans << " " << c.zombies;
    EXPECT_TRUE(std::isfinite(round_rules::WinCoin(20, r.HZratio, 1.1f)));
  }
}

TEST(RewardFigures, EndDataIsHeldToWhatARoomCanProduce) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(round_rules::ClampUsers(-4), 0);
  EXPECT_EQ(round_rules::ClampUsers(1000000), 20);
  // The upper limits are the start ratios of 20 users against a divisor of 1: 1 + 20 / 10 = 3 here
  // and 1 + 20 = 21 for the other ratio.
  EXPECT_FLOAT_EQ(round_rules::ClampHZratio(inf), 3.0f);
  // NaN compares false with everything, so a plain range clamp would let it through; it has to be
  // turned into 1 explicitly.
  EXPECT_FLOAT_EQ(round_rules::ClampHZratio(NAN), 1.0f);
  EXPECT_FLOAT_EQ(round_rules::ClampZHratio(1e30f), 21.0f);
  EXPECT_FLOAT_EQ(round_rules::ClampZHratio(-5), 1.0f);
  EXPECT_FLOAT_EQ(round_rules::ClampZHratio(1.25f), 1.25f);
  // Whatever reaches the truncation stays inside int.
  EXPECT_EQ(round_rules::ToInt(NAN), 0);
  // Converting a floating value outside int's range is undefined in C++, so ToInt stops at the
  // limits instead.
  EXPECT_EQ(round_rules::ToInt(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(round_rules::ToInt(-1e300), std::numeric_limits<int>::min());
  // Truncation goes towards zero; rounding down would give -3.
  EXPECT_EQ(round_rules::ToInt(-2.7), -2);
  EXPECT_EQ(round_rules::Boost(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

}  // namespace

// The clock counts down, so "from 106" means 106 and below. The number held must be under the
// number of floors: with 4 floors, 3 held leaves room for one more and 4 does not.
TEST(ZombiePickups, OneIsDueOnlyInPlayForAZombieFromClock106OnALevelWithRoom) {
  const struct {
    const char* what;
    bool inPlay, zombie;
    int clock;
    // No value stands for no level, and then no pickup is due whatever the other fields say.
    std::optional<int> floors;
    int held;
    bool due;
  } cases[] = {
      {"zombie at 106 with room", true, true, 106, 4, 0, true},
      {"zombie at 107", true, true, 107, 4, 0, false},
      {"zombie at 1, one short of the floors", true, true, 1, 4, 3, true},
      {"as many as the floors", true, true, 50, 4, 4, false},
      {"more than the floors", true, true, 50, 4, 5, false},
      {"a survivor", true, false, 50, 4, 0, false},
      {"no play phase", false, true, 50, 4, 0, false},
      {"no level", true, true, 50, std::nullopt, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(round_rules::ZombiePickupDue(c.inPlay, c.zombie, c.clock, c.floors, c.held), c.due) << c.what;
}
