// Whole rounds: a master and two other clients run the same phase chain on the network
// clock, and the master drives the end of the round on its ticks.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/controll_manager.h"
#include "lobby/server_manager.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "match/join_player.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "scenarios/game_room.h"
#include "world/map_element.h"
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
  bool done = room.RunUntil(
      [&] {
        double now = w.RealTime();
        if (clocksAt100.empty() && master.GameStart && master.GameTime == 100)
          for (int i = 0; i < 3; ++i) clocksAt100.push_back(Game(i).GameTime);
        if (decided < 0 && master._restart && master.GameStart) decided = now;
        if (decided >= 0 && endCreated < 0 && master.GameEnd) endCreated = now;
        if (endCreated >= 0 && tornDown < 0) {
          if (countdown.empty() || countdown.back() != master.RestartWaitTime)
            countdown.push_back(master.RestartWaitTime);
          if (!master.GameEnd && stage() == 0) tornDown = now;
        }
        if (tornDown >= 0 && rebuilt < 0 && room.Net(0).FindView(0) == nullptr && stage() > 0) rebuilt = now;
        if (rebuilt >= 0 && nextWait < 0 && master.GameWait) nextWait = now;
        return nextWait >= 0;
      },
      300);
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
      EXPECT_NEAR(phases[k].time, Phases(room, 0)[k].time, 0.03 + 3 * room.Frame())
          << "client " << i << " " << chain[k];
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

namespace scenario {
namespace {

int Avatars(GameRoom& room, int i) {
  return static_cast<int>(room.Hub(i).L_Human->ChildCount() + room.Hub(i).L_Zombie->ChildCount());
}

// Every piece of the current level with its position.
std::string Level(GameRoom& room, int i) {
  const MapElement* level = room.Hub(i).Map->CurruntMap.Get();
  if (!level) return "no level";
  std::string out = engine::Concat(level->MapV, "x", level->MapH, "\n");
  for (engine::GameObject* piece : level->gameObject().Children())
    out += engine::Concat(piece->Name(), " @", piece->Position().x, ",", piece->Position().y, "\n");
  return out;
}

TEST_F(RoundScenario, ALateJoinerDuringPlayGetsTheStageAndThePlayPhaseAndTheNetworkClock) {
  ASSERT_TRUE(room.RunUntil([&] { return Game(0).GameStart && Game(0).GameTime < 190; }, 60));
  ASSERT_TRUE(room.AddClient());
  int late = room.Size() - 1;
  ASSERT_TRUE(room.RunUntil([&] { return Game(late).GameStart && room.Hub(late).Map->CurruntMap; }, 5));
  room.RunFor(2);  // the clock follows the network time 1 s after the play phase arrives
  EXPECT_EQ(Level(room, late), Level(room, 0));
  EXPECT_EQ(room.LinesStarting(late, "layout").back().text, room.LinesStarting(0, "layout").back().text);
  EXPECT_NEAR(Game(late).GameTime, Game(0).GameTime, 1);
  EXPECT_EQ(Avatars(room, late), Avatars(room, 0)) << "the avatars of the round came along";
  // Pressing play now makes a spectator until the next draw.
  ASSERT_TRUE(room.PressPlay(late));
  room.RunFor(2);
  EXPECT_TRUE(Game(late).joinPlayer);
  EXPECT_FALSE(room.Hub(late).Controll->PC);
  EXPECT_EQ(Game(late).GameTeam, PlayerTeam::None);
  EXPECT_EQ(room.Hub(0).L_JoinPlayer->ChildCount(), 4u);
}

TEST_F(RoundScenario, WhenTheMasterLeavesDuringTheReadyPhaseTheNewMasterStartsPlay) {
  ASSERT_TRUE(room.RunUntil([&] { return Game(0).GameReady && Game(1).GameReady; }, 40));
  network::NetworkView* ready = Game(1).GameReady->GetComponent<network::NetworkView>();
  const double readyEnds = ready->InstantiationData()[0].AsInt() + 11.0;
  room.RunFor(2);
  room.Remove(0);
  double becameMaster = -1;
  ASSERT_TRUE(room.RunUntil(
      [&] {
        if (becameMaster < 0 && Game(1).MasterClient) becameMaster = room.Net(1).Time();
        return Game(1).GameStart && Game(2).GameStart;
      },
      20));
  ASSERT_TRUE(room.Net(1).IsMasterClient());
  ASSERT_GE(becameMaster, 0);
  const network::NetworkView& play = *Game(1).GameStart->pv;
  EXPECT_EQ(play.CreatorActor(), room.Net(1).LocalActorNumber());
  double created = room.LinesStarting(1, "play").back().time;
  // Not before the phase's time is up, and within one tick and a step after it.
  EXPECT_GE(created, readyEnds - 0.05);
  EXPECT_LE(created, std::max(readyEnds, becameMaster) + 1.0 + room.Frame());
  EXPECT_EQ(Texts(room.LinesStarting(1, "play")), Texts(room.LinesStarting(2, "play")));
  EXPECT_EQ(room.Hub(1).L_JoinPlayer->ChildCount(), 2u) << "the old master's presence left with it";
}

TEST_F(RoundScenario, PlayerCreateFromAnyoneButTheMasterAndASecondOneAreIgnored) {
  ASSERT_TRUE(room.RunUntil(
      [&] { return Game(2).joinPlayer && Game(0).GameWait && room.Net(1).FindView(Game(2).joinPlayer->pv->ViewId()); },
      20));
  int target = Game(2).joinPlayer->pv->ViewId();
  {
    engine::World::Scope scope(room.World(1));
    ASSERT_TRUE(room.Net(1).FindView(target)->Rpc("PlayerCreate", network::Target::All, {true}));
  }
  room.RunFor(1);
  EXPECT_FALSE(room.Hub(2).Controll->PC) << "no avatar on another player's word";
  EXPECT_EQ(Game(2).GameTeam, PlayerTeam::None);
  bool refused = false;
  for (const std::string& e : room.Errors(2))
    refused |= e.find("refused \"PlayerCreate\" from actor") != std::string::npos;
  EXPECT_TRUE(refused);

  ASSERT_TRUE(room.RunUntil([&] { return Game(0).GameReady && static_cast<bool>(room.Hub(2).Controll->PC); }, 20));
  room.RunFor(1);
  int avatars = Avatars(room, 0);
  ASSERT_EQ(Avatars(room, 2), avatars);
  {
    engine::World::Scope scope(room.World(0));
    ASSERT_TRUE(room.Net(0).FindView(target)->Rpc("PlayerCreate", network::Target::All, {false}));
  }
  room.RunFor(1);
  EXPECT_EQ(Avatars(room, 0), avatars) << "a second order does not leave the first avatar behind";
  EXPECT_EQ(Avatars(room, 2), avatars);
}

// A joiner gets the stage and the running wait together; its round log, which headless runs
// compare across clients, must still name the stage first, as every other client does.
TEST(JoinerRoundScenario, AClientJoiningDuringTheWaitLogsTheStageBeforeTheWait) {
  GameRoom room;
  ASSERT_TRUE(room.AddClient());
  ASSERT_TRUE(room.PressPlay(0));
  ASSERT_TRUE(room.RunUntil([&] { return static_cast<bool>(room.Hub(0).Game->GameWait); }, 20));
  ASSERT_TRUE(room.AddClient());
  ASSERT_TRUE(room.RunUntil([&] { return !room.LinesStarting(1, "wait").empty(); }, 5));
  room.RunFor(0.5);
  std::vector<std::string> first;
  for (const RoundLine& l : room.Lines(1))
    if (l.text == "wait" || l.text.rfind("layout ", 0) == 0) first.push_back(l.text.substr(0, 6));
  EXPECT_EQ(first, (std::vector<std::string>{"layout", "wait"}));
  EXPECT_EQ(room.LinesStarting(1, "layout").back().text, room.LinesStarting(0, "layout").back().text);
}

TEST(PrivateRoundScenario, APrivateRoomWithOnePlayerWaitsAgainAfterEachWait) {
  GameRoom room;
  ASSERT_TRUE(room.AddClient());
  network::Client& net = room.Net(0);
  // Back at the master server the lobby joins the channel it is given: a secret one.
  room.Hub(0).Server->customRoom = "secret";
  room.Hub(0).Server->customVisible = false;
  ASSERT_TRUE(net.LeaveRoom());
  ASSERT_TRUE(room.RunUntil([&] { return net.InRoom() && net.CurrentRoom()->name == "secret"; }, 5));
  ASSERT_FALSE(net.CurrentRoom()->isVisible);
  ASSERT_TRUE(room.PressPlay(0));
  room.RunFor(40);
  EXPECT_GE(room.LinesStarting(0, "wait").size(), 3u);
  EXPECT_TRUE(room.LinesStarting(0, "ready").empty());
  EXPECT_TRUE(room.LinesStarting(0, "draw").empty());
  EXPECT_EQ(room.Errors(0), std::vector<std::string>{}) << "each wait leaves once";
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

TEST(HighPingScenario, SixStatusBuildsInARowAboveTheLimitMoveThePlayerToSinglePlay) {
  GameRoom::Options options;
  options.link.latency = 0.7;  // a round trip of 1.4 s
  GameRoom room(options);
  ASSERT_TRUE(room.AddClient());
  int highest = 0;
  bool restarted = room.RunUntil(
      [&] {
        if (room.World(0).ActiveScene() == 0) return true;
        highest = std::max(highest, room.Hub(0).Game->pingchk);
        return false;
      },
      40);
  ASSERT_TRUE(restarted);
  EXPECT_EQ(highest, 6) << "the sixth build in a row asks for the fallback";
  EXPECT_EQ(room.World(0).GetService<prefs::Store>()->GetInt("ServerSelect"), 13);
}

}  // namespace
}  // namespace scenario
