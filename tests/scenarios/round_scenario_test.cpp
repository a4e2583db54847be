// Whole rounds: a master and two other clients run the same phase chain on the network
// clock, and the master drives the end of the round on its ticks.
#include <gtest/gtest.h>

#include <cmath>

#include "match/game_manager.h"
#include "match/game_phases.h"
#include "scenarios/game_room.h"
#include "world/map_manager.h"

namespace scenario {
namespace {

std::vector<std::string> Texts(const std::vector<RoundLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// The phase lines only: wait, ready, play ..., end ...
std::vector<RoundLine> Phases(GameRoom& room, int i) {
  std::vector<RoundLine> out;
  for (const RoundLine& l : room.Lines(i))
    if (l.text == "wait" || l.text == "ready" || l.text.rfind("play", 0) == 0 || l.text.rfind("end ", 0) == 0)
      out.push_back(l);
  return out;
}

class RoundScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(room.AddClient()) << "client " << i;
    ASSERT_TRUE(room.Net(0).IsMasterClient());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(room.PressPlay(i));
  }
  GameManager& Game(int i) { return *room.Hub(i).Game; }
  GameRoom room;
};

TEST_F(RoundScenario, EveryClientRunsThePhaseChainAndTheMasterEndsTheRoundOnItsTicks) {
  GameManager& master = Game(0);
  // The master's view of the end, frame by frame: when each step of the timeline happened.
  double decided = -1, endCreated = -1, tornDown = -1, rebuilt = -1, nextWait = -1;
  std::vector<int> countdown;
  std::vector<int> clocksAt100;  // every client's round clock when the master's shows 100
  engine::World& w = room.World(0);
  auto stage = [&] { return room.Hub(0).Map->gameObject().ChildCount(); };
  bool done = room.RunUntil([&] {
    double now = w.RealTime();
    if (clocksAt100.empty() && master.GameStart && master.GameTime == 100)
      for (int i = 0; i < 3; ++i) clocksAt100.push_back(Game(i).GameTime);
    if (decided < 0 && master._restart && master.GameStart) decided = now;
    if (decided >= 0 && endCreated < 0 && master.GameEnd) endCreated = now;
    if (endCreated >= 0 && tornDown < 0) {
      if (countdown.empty() || countdown.back() != master.RestartWaitTime) countdown.push_back(master.RestartWaitTime);
      if (!master.GameEnd && stage() == 0) tornDown = now;
    }
    if (tornDown >= 0 && rebuilt < 0 && room.Net(0).FindView(0) == nullptr && stage() > 0) rebuilt = now;
    if (rebuilt >= 0 && nextWait < 0 && master.GameWait) nextWait = now;
    return nextWait >= 0;
  }, 300);
  ASSERT_TRUE(done) << "the master's round reached a new wait";

  // Every client saw the same chain once, at the same network moments.
  std::vector<std::string> chain = Texts(Phases(room, 0));
  ASSERT_GE(chain.size(), 5u);
  EXPECT_EQ(chain[0], "wait");
  EXPECT_EQ(chain[1], "ready");
  EXPECT_EQ(chain[2].rfind("play: users 3,", 0), 0u) << chain[2];
  EXPECT_EQ(chain[3], "end TimeOver");
  EXPECT_EQ(chain[4], "wait");
  for (int i = 1; i < 3; ++i) {
    auto phases = Phases(room, i);
    ASSERT_GE(phases.size(), 4u) << "client " << i;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(phases[k].text, chain[k]) << "client " << i;
      // The link's latency, plus the frames a message waits to leave and to be read.
      EXPECT_NEAR(phases[k].time, Phases(room, 0)[k].time, 0.03 + 3 * room.Frame()) << "client " << i << " " << chain[k];
    }
  }
  EXPECT_EQ(room.LinesStarting(0, "end ").size(), 1u) << "one end phase only";
  ASSERT_EQ(clocksAt100.size(), 3u);
  for (int clock : clocksAt100) EXPECT_NEAR(clock, 100, 1);

  // T: decision; T+1: end phase; T+2..T+6: 5 down to 0; T+7: tear-down; T+8: stage; T+9: wait.
  auto ticks = [&](double t) { return static_cast<int>(std::lround(t - decided)); };
  EXPECT_EQ(ticks(endCreated), 1);
  EXPECT_EQ(countdown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(ticks(tornDown), 7);
  EXPECT_EQ(ticks(rebuilt), 8);
  EXPECT_EQ(ticks(nextWait), 9);
}

}  // namespace
}  // namespace scenario
