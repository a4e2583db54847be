// The round on one offline game client: the end phase's rewards and their gates, what the
// phases accept, the clock's bounds, the draw with its bots and the avatars' creation values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/game_world.h"
#include "characters/player_controller.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "match/join_player.h"
#include "platform/network.h"
#include "profile/info_manager.h"
#include "scripted_random.h"
#include "ui/ui_count_text.h"
#include "ui/ui_manager.h"

namespace {

using match_test::ScriptedRandom;
using F = ScriptedRandom::Float;
using I = ScriptedRandom::Int;

class RoundWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world->SetLogSink([this](engine::LogLevel, const std::string& line) {
      if (auto at = line.find("round: "); at != std::string::npos) lines.push_back(line.substr(at + 7));
    });
    ASSERT_TRUE(RunUntil([&] { return hub() && hub()->Server->Connected && net().InRoom(); }, 5));
    ASSERT_TRUE(net().OfflineMode());
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += engine::World::kHeadlessFrame) {
      if (done()) return true;
      world->Step(engine::World::kHeadlessFrame);
    }
    return done();
  }
  MainManager* hub() { return world->GetSingleton<MainManager>(); }
  GameManager& game() { return *hub()->Game; }
  network::Client& net() { return *world->GetService<network::Client>(); }
  engine::GameObject* RoomObject(const char* path, network::CreationData data) {
    engine::World::Scope scope(*world);
    return net().InstantiateRoomObject(path, {}, {}, 0, std::move(data));
  }
  std::vector<std::string> Rewards() {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.rfind("reward", 0) == 0) out.push_back(l);
    return out;
  }

  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
  std::vector<std::string> lines;
};

TEST_F(RoundWorld, TheEndPhasePaysBySideClockAvatarAndResult) {
  engine::World::Scope scope(*world);
  ScriptedRandom factor({});
  factor.RepeatFloat(1.0f);
  game().ScriptRandom(&factor);
  engine::GameObject& avatar = world->CreateObject("Avatar");
  const struct {
    const char* what;
    PlayerTeam side;
    int clock;
    bool alive;
    network::CreationData end;
    std::vector<std::string> paid;
  } cases[] = {
      // Win: (10 * 0.15 + 1) * 30 * 1.5 = 112 and (10 * 0.1 + 1) * 22 * 1.5 = 66, boosted by half.
      // Survivor bonus at clock 6: 45 and 31 boosted.
      {"time over, a living survivor",
       PlayerTeam::Human,
       150,
       true,
       {0, 10, 1.4f, 1.5f},
       {"reward win: 168 gold, 99 exp", "reward survival: 67 gold, 46 exp"}},
      {"time over, a dead survivor",
       PlayerTeam::Human,
       150,
       false,
       {0, 10, 1.4f, 1.5f},
       {"reward win: 168 gold, 99 exp"}},
      {"zombies win after 80 s", PlayerTeam::Zombie, 126, true, {1, 10, 1.4f, 1.5f}, {"reward win: 157 gold, 91 exp"}},
      {"zombies win before 80 s", PlayerTeam::Zombie, 127, true, {1, 10, 1.4f, 1.5f}, {}},
      {"the losing side", PlayerTeam::Zombie, 100, true, {2, 10, 1.4f, 1.5f}, {}},
      // Before 80 s no win, after 20 s the bonus: ((114 * 0.03 + 4) * 3 + 7) = 29, boosted 43.
      {"survivors win after 20 s",
       PlayerTeam::Human,
       186,
       true,
       {2, 10, 1.4f, 1.5f},
       {"reward survival: 43 gold, 28 exp"}},
      {"survivors win before 20 s", PlayerTeam::Human, 187, true, {2, 10, 1.4f, 1.5f}, {}},
      {"a spectator", PlayerTeam::None, 100, true, {0, 10, 1.4f, 1.5f}, {}},
      {"nobody left", PlayerTeam::Human, 100, true, {3, 10, 1.4f, 1.5f}, {}},
      // What a room of 20 can produce at most: 20 users, ratio 3 for zombies.
      {"impossible end data",
       PlayerTeam::Zombie,
       100,
       true,
       {1, 100000, 1e30f, -1e30f},
       {"reward win: 540 gold, 297 exp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    game().inGameTeam = c.side;
    game().GameTime = c.clock;
    hub()->Controll->PC = c.alive ? &avatar : nullptr;
    int gold = hub()->Info->getGold();
    ASSERT_NE(RoomObject(GameManager::kEndPath, c.end), nullptr);
    EXPECT_EQ(Rewards(), c.paid);
    int paidGold = 0;
    for (auto& line : c.paid) paidGold += std::stoi(line.substr(line.find(':') + 2));
    EXPECT_EQ(hub()->Info->getGold(), gold + paidGold) << "saved in the profile";
  }
  game().ScriptRandom(nullptr);
}

TEST_F(RoundWorld, PhasesAreAcceptedOnlyAsRoomObjects) {
  engine::World::Scope scope(*world);
  game().inGameTeam = PlayerTeam::Human;
  game().GameTime = 100;
  int gold = hub()->Info->getGold();
  engine::GameObject* forged = net().Instantiate(GameManager::kEndPath, {}, {}, 0, {2, 20, 3.0f, 21.0f});
  ASSERT_NE(forged, nullptr);
  EXPECT_FALSE(game().GameEnd);
  EXPECT_EQ(hub()->Info->getGold(), gold);
  EXPECT_TRUE(Rewards().empty());
  world->Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(hub()->Game->gameObject().ChildCount(), 0u);
}

TEST_F(RoundWorld, TheEndPhaseRestartsTheEndCountOnEveryClient) {
  game().RestartWaitTime = 0;  // left over from a play phase this client never mastered
  ASSERT_NE(RoomObject(GameManager::kEndPath, {3, 2, 1.0f, 1.0f}), nullptr);
  EXPECT_EQ(game().RestartWaitTime, 5);
}

TEST_F(RoundWorld, TheClockFollowsThePlayPhaseWithinItsBounds) {
  const struct {
    int createdAgo;
    int clock;
  } cases[] = {{0, 206}, {56, 150}, {200, 6}, {300, 0}, {-100, 206}, {-400, 0}};
  for (const auto& c : cases) {
    int created = static_cast<int>(std::floor(net().Time())) - c.createdAgo;
    engine::GameObject* play = RoomObject(GameManager::kStartPath, {created, 1, 1, 1});
    ASSERT_NE(play, nullptr);
    engine::World::Scope scope(*world);
    game().gameTimeSet();
    EXPECT_EQ(game().GameTime, c.clock) << c.createdAgo;
    EXPECT_EQ(game().a60sec, c.clock <= 66);
    world->Destroy(play);
    world->Step(engine::World::kHeadlessFrame);
  }
}

// Found by fuzzing the phases' creation data: creation times at the ends of int put the
// countdown's end outside int (INT_MAX + the phase's length) and the seconds left too
// (INT_MIN - now). Both are held to int: a countdown that ends far ahead or long ago.
TEST_F(RoundWorld, CreationTimesAtTheEndsOfIntGiveNoCountdown) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const struct {
    const char* path;
    int created;
    bool ahead;
  } cases[] = {{GameManager::kReadyPath, kMax, true},
               {GameManager::kReadyPath, kMin, false},
               {GameManager::kWaitPath, kMin, false}};
  for (const auto& c : cases) {
    engine::GameObject* phase = RoomObject(c.path, {c.created});
    ASSERT_NE(phase, nullptr);
    const UI_CountText& count = *hub()->UI->CountText;
    EXPECT_EQ(count.count > 0, c.ahead) << c.path << " " << c.created << ": " << count.count;
    EXPECT_FALSE(count.countstart) << c.path << " " << c.created;
    world->Destroy(phase);
    world->Step(engine::World::kHeadlessFrame);
  }
}

TEST_F(RoundWorld, StartCountsOfZeroGiveFiniteRatios) {
  engine::GameObject* play = RoomObject(GameManager::kStartPath, {static_cast<int>(net().Time()), 0, 0, -3});
  ASSERT_NE(play, nullptr);
  const GameStart& start = *play->GetComponent<GameStart>();
  EXPECT_EQ(start.Start_Human_Count, 0);
  EXPECT_FLOAT_EQ(start.HZratio, 1.0f);
  EXPECT_FLOAT_EQ(start.ZHratio, 1.0f);
}

TEST_F(RoundWorld, TheDrawCreatesTheUsersAvatarAndFillsWithBots) {
  const struct {
    bool visible;
    std::vector<ScriptedRandom::Draw> draw;
    PlayerTeam side;
    size_t humans, zombies;
  } cases[] = {
      {true, {F{1.0f}, I{1}, I{0}, I{2}}, PlayerTeam::Human, 8, 2},    // 7 bot survivors, 2 bot zombies
      {true, {F{1.0f}, I{1}, I{0}, I{1}}, PlayerTeam::Zombie, 8, 1},   // 8 bot survivors
      {false, {F{1.0f}, I{1}, I{0}, I{1}}, PlayerTeam::Zombie, 1, 1},  // 1 bot survivor
      {false, {F{1.0f}, I{1}, I{0}, I{2}}, PlayerTeam::Human, 1, 2},   // 2 bot zombies
  };
  {
    engine::World::Scope scope(*world);
    game().JoinGame();
  }
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(game().joinPlayer); }, 3));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visible ? "visible" : "private");
    match::WorldRandom rest(world->Rng());
    ScriptedRandom random(c.draw);
    random.Then(rest);
    {
      engine::World::Scope scope(*world);
      game().gameClear();
      world->Step(engine::World::kHeadlessFrame);
      game().ScriptRandom(&random);
      game().GameStartTeam(c.visible);
      game().ScriptRandom(nullptr);
    }
    world->Step(engine::World::kHeadlessFrame);
    EXPECT_EQ(game().GameTeam, c.side);
    EXPECT_EQ(hub()->L_Human->ChildCount(), c.humans);
    EXPECT_EQ(hub()->L_Zombie->ChildCount(), c.zombies);
    ASSERT_TRUE(hub()->Controll->PC);
    const Player_Controller& mine = *hub()->Controll->PC->GetComponent<Player_Controller>();
    EXPECT_FALSE(mine.AI);
    EXPECT_EQ(mine._team, c.side);
    EXPECT_EQ(mine.Creation().skin, 1) << "slot 1 of each side holds character 1";
    int bots = 0;
    for (auto* side : {&hub()->L_Human, &hub()->L_Zombie})
      for (engine::GameObject* a : (*side)->Children()) bots += a->GetComponent<Player_Controller>()->AI;
    EXPECT_EQ(static_cast<size_t>(bots), c.humans + c.zombies - 1);
  }
}

TEST_F(RoundWorld, AvatarCreationValuesAreHeldToTheirRangesAndNamesShowAsWritten) {
  engine::World::Scope scope(*world);
  engine::GameObject* avatar = net().InstantiateRoomObject(
      Player_Controller::kHumanPath, {}, {}, 0, {false, true, "[FF0000]Bob[-]", 99999, -5, 600, 50, -3, true});
  ASSERT_NE(avatar, nullptr);
  world->Step(engine::World::kHeadlessFrame);
  const Player_Controller& a = *avatar->GetComponent<Player_Controller>();
  EXPECT_EQ(a.Creation().skin, 448);
  EXPECT_EQ(a.Creation().deco, 0);
  EXPECT_EQ(a.Creation().decoB, 492);
  EXPECT_EQ(a.Grade, 8);
  EXPECT_EQ(a.Creation().level, 1);
  EXPECT_EQ(widgets::StripMarkup(a.Creation().name), "[FF0000]Bob[-]");
  EXPECT_EQ(avatar->Parent(), hub()->L_Human.Get());
  EXPECT_EQ(game().GameTeam, PlayerTeam::None) << "a bot is nobody's own avatar";
}

}  // namespace

namespace {

TEST_F(RoundWorld, SecretModeCostsASurvivorTwentyGoldARound) {
  const struct {
    int gold;
    bool secretAfter;
    int goldAfter;
  } cases[] = {{20, true, 0}, {19, false, 19}, {15, false, 15}, {10, false, 10}, {9, false, 9}, {100, true, 80}};
  {
    engine::World::Scope scope(*world);
    game().JoinGame();
  }
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(game().joinPlayer); }, 3));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    engine::World::Scope scope(*world);
    game().gameClear();
    world->Step(engine::World::kHeadlessFrame);
    hub()->Info->addGold(c.gold - hub()->Info->getGold());
    game().inSecret = true;
    game().joinPlayer->PlayerCreate(false, {net().LocalActorNumber(), 0});
    ASSERT_TRUE(hub()->Controll->PC);
    EXPECT_EQ(game().inSecret, c.secretAfter);
    EXPECT_EQ(hub()->Info->getGold(), c.goldAfter);
    EXPECT_EQ(hub()->Controll->PC->GetComponent<Player_Controller>()->Secret, c.secretAfter);
  }
  // A zombie never pays.
  engine::World::Scope scope(*world);
  game().gameClear();
  world->Step(engine::World::kHeadlessFrame);
  int gold = hub()->Info->getGold();
  game().joinPlayer->PlayerCreate(true, {net().LocalActorNumber(), 0});
  EXPECT_EQ(hub()->Info->getGold(), gold);
}

}  // namespace

namespace {

TEST_F(RoundWorld, PressingPlayDuringARoundOfBotsOnlyStartsANewRoundWithThePlayer) {
  // The player is drawn a survivor, so bot zombies and survivors play on without it.
  match::WorldRandom rest(world->Rng());
  ScriptedRandom random({F{1.0f}, I{1}, I{0}, I{2}});
  random.Then(rest);
  game().ScriptRandom(&random);
  {
    engine::World::Scope scope(*world);
    game().JoinGame();
  }
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(game().GameStart); }, 30));
  game().ScriptRandom(nullptr);
  ASSERT_EQ(hub()->L_Zombie->ChildCount(), 2u);
  {
    engine::World::Scope scope(*world);
    hub()->UI->ExitGame();
  }
  ASSERT_TRUE(RunUntil([&] { return hub()->L_JoinPlayer->ChildCount() == 0 && !hub()->Controll->PC; }, 2));
  ASSERT_TRUE(game().CheckAllAI());
  world->RunFor(3);
  ASSERT_TRUE(game().GameStart) << "the bots play on";
  lines.clear();
  {
    engine::World::Scope scope(*world);
    game().JoinGame();
  }
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(game().GameWait); }, 5));
  EXPECT_FALSE(game().GameStart);
  EXPECT_EQ(hub()->L_JoinPlayer->ChildCount(), 1u);
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "end TimeOver") == lines.end()) << "no end phase, no rewards";
}

}  // namespace
