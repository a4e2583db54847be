// Health, damage, death and kill credit on one client: the local player, bots and the master's
// calls; calls from other actors are in the scenario tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "characters/combat_rules.h"
#include "characters/player_hp.h"
#include "characters/player_zombie.h"
#include "combat_world.h"
#include "core/round_rules.h"
#include "text/format.h"
#include "ui/name_text_3d.h"
#include "world/effect_lifetimes.h"

namespace avatar_test {
namespace {

using match_test::ScriptedRandom;

// Drives hits, heals and deaths through a simulated client and checks health, counts, texts, gold
// and kill credit. A typical test starts play, creates avatars, runs 0.6 s so that their names are
// set, fixes the random roll and then calls Deal or DeadRPC as if a network call had arrived.
// SetUp must run the base set-up before WatchLines, since Lines reads back what the alerts have
// shown. LogLinesOf installs a sink that keeps filling one shared list, so a test may hold the
// returned reference and look at it later.
class HealthAndDeath : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    WatchLines();
  }
  // The round's log lines from now on that begin with `start`, without the "round: " prefix.
  std::vector<std::string>& LogLinesOf(const std::string& start) {
    // The prefix is captured by value because the sink outlives this call. "round: " has 7
    // characters, so at + 7 is where `start` itself begins and "round: grabbed Ann" is kept as
    // "grabbed Ann".
    world->SetLogSink([this, start](engine::LogLevel, const std::string& line) {
      auto at = line.find("round: " + start);
      if (at != std::string::npos) logged_.push_back(line.substr(at + 7));
    });
    return logged_;
  }

 private:
  // Written by the sink through `this`; LogLinesOf never empties it, so a test that checks several
  // cases clears it between them.
  std::vector<std::string> logged_;
};

TEST_F(HealthAndDeath, AddHPStopsAt100HasNoFloorAndMovesTheBarOnlyForMine) {
  Player_Controller& pc = LocalPlayer({});
  Player_HP& hp = *pc.HP;
  widgets::Slider& bar = *hub()->UI->HP;
  // From 95, adding 8 would make 103 and is held at 100; taking 150 then really gives -50, so the
  // next 60 leads to 10 and not to 60.
  hp.HP = 95;
  EXPECT_EQ(hp.addHP(8, true), 100);
  EXPECT_FLOAT_EQ(bar.Value(), 1);
  EXPECT_EQ(hp.addHP(-150, true), -50);
  EXPECT_FLOAT_EQ(bar.Value(), 0) << "the slider holds at empty";
  EXPECT_EQ(hp.addHP(60, true), 10);
  EXPECT_FLOAT_EQ(bar.Value(), 0.1f);
  EXPECT_EQ(hp.addHP(-60, true), -50);
  // The amount loses its fraction before it is added: -50 + 2 = -48. Dropping the fraction of the
  // sum, -47.1, would give -47 instead.
  EXPECT_EQ(hp.addHP(2.9f, false), -48) << "the fraction dropped toward zero";
  EXPECT_EQ(hp.addHP(-2.9f, false), -50);
  // Health goes from -50 to 10 here, which would put the bar at 0.1 if the call counted as mine.
  hp.addHP(60, false);
  EXPECT_FLOAT_EQ(bar.Value(), 0) << "not mine: the bar stays";
  // This start is 648 above INT_MIN, so taking 100000 would wrap round in plain int arithmetic;
  // the result has to hold at the lowest int.
  hp.HP = -2147483000;
  EXPECT_EQ(hp.addHP(-100000, false), INT_MIN) << "no overflow below";
}

TEST_F(HealthAndDeath, TheStrongHealGives40Over18Seconds) {
  Player_Controller& pc = LocalPlayer({});
  const std::vector<std::string>& logged = LogLinesOf("strong heal");
  pc.HP->HP = 30;
  pc.HP->setHeal2();
  // 0.85 s and then 0.95 s bracket the first portion of 2 health. Forty health in portions of 2
  // makes 20 portions, one every 0.9 s over the 18 s.
  RunFor(0.85);
  EXPECT_EQ(pc.HP->HP, 30);
  RunFor(0.1);
  EXPECT_EQ(pc.HP->HP, 32);
  RunFor(17);
  // The heal adds to whatever the health is at the time and does not steer to a fixed goal: 30 +
  // 40 - 10 = 60, which is also the end value in the log line.
  pc.HP->addHP(-10, true);  // a bite meanwhile
  EXPECT_TRUE(logged.empty()) << "reported once it is over";
  RunFor(1);
  EXPECT_EQ(pc.HP->HP, 60);
  EXPECT_FALSE(pc.HP->Heal2);
  EXPECT_EQ(logged, std::vector<std::string>{"strong heal of Ann over: HP 30 -> 60"});
}

TEST_F(HealthAndDeath, TheGrabDamageTableWithTheRollScripted) {
  StartPlay();
  std::vector<std::string>& logged = LogLinesOf("grabbed");
  struct Case {
    const char* what;
    int roll, grade;
    bool sitting, lastMinute;
    int hpLeft;
    // The default lets a row leave out its start value; just the last row sets one, 20, so that a
    // hit of 40 ends at -20.
    int startHp = Player_HP::kMaxHP;
  } cases[] = {
      {"standing", 40, 0, false, false, 60},
      {"sitting", 40, 0, true, false, 46},
      {"last minute", 40, 0, false, true, 54},
      {"grade 8, sitting, last minute, roll 49", 49, 8, true, true, 1},
      {"grade 3, the lowest roll", 35, 3, false, false, 56},
      {"a killing grab: the health goes below 0, the log says none is left", 40, 0, false, false, -20, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh pair of avatars, so no health, pose or grade carries over from the
    // row before.
    Player_Controller& zombie = Bot({.zombie = true, .name = "Zed", .grade = c.grade}, {3, 0, 0});
    Player_Controller& pc = Create({});
    RunFor(0.6);  // the names are set
    pc.motionType = c.sitting ? AvatarMotion::Sit : AvatarMotion::none;
    pc.HP->HP = c.startHp;
    // Set on every pass, true or false, because the game object outlives the cases and the
    // last-minute rule would otherwise leak into the next row.
    game().a60sec = c.lastMinute;
    Roll({ScriptedRandom::Int{c.roll}});
    // The sent bonus is ignored: the grade this client knows counts.
    logged.clear();
    // The third argument is the bonus sent with the call. Had 1000 counted, every row would end
    // far below its expected value.
    ASSERT_TRUE(Deal(pc, zombie, 1000, FromHere()));
    EXPECT_EQ(pc.HP->HP, c.hpLeft);
    // The log holds the remaining health at 0 or more, so the killing row reads "0 HP left" while
    // HP itself is -20.
    EXPECT_EQ(logged,
              std::vector<std::string>{"grabbed Ann by Zed: " + std::to_string(std::max(c.hpLeft, 0)) + " HP left"});
    // Nothing left in the script proves that the grab drew its roll; an undrawn number would mean
    // the damage came from somewhere else.
    EXPECT_EQ(scripted_->Left(), 0u);
    game().ScriptRandom(nullptr);
    engine::Destroy(&pc.gameObject());
    engine::Destroy(&zombie.gameObject());
  }
}

TEST_F(HealthAndDeath, ASurvivorDiesOnceAtZeroLeavesTheCountsAtOnceAndSpectates) {
  StartPlay();
  Player_Controller& zombie = Bot({.zombie = true, .name = "Zed"}, {3, 0, 0});
  Bot({.name = "Other"}, {-3, 0, 0});
  Player_Controller& pc = LocalPlayer({.name = "Ann"});
  RunFor(0.6);
  // Taken before the hit, while Ann and Other both stand under L_Human, so the later check for one
  // less shows that she was moved and not merely marked dead.
  int survivors = match::Children(hub()->L_Human);
  // 40 health against a roll of 40 lands exactly on 0, the edge case: zero is already death.
  pc.HP->HP = 40;
  game().GameTime = 150;
  Roll({ScriptedRandom::Int{40}});
  ASSERT_TRUE(Deal(pc, zombie, 0, FromHere()));
  EXPECT_FALSE(pc.Alive);
  EXPECT_FALSE(pc.ani->GetBool("Alive"));
  EXPECT_EQ(pc.gameObject().Parent(), hub()->L_PlayerGC.Get());
  EXPECT_EQ(match::Children(hub()->L_Human), survivors - 1) << "out of the counts at once";
  EXPECT_EQ(game().GameTeam, PlayerTeam::Dead);
  EXPECT_FALSE(hub()->Controll->PC);
  EXPECT_TRUE(hub()->Controll->inGameSpecter);
  EXPECT_EQ(hub()->Controll->JoysticMode, 2);
  // Place 2 of 2, then the own death line, then the spectator's line.
  std::string place = text::Format(Text("survive"), "2", Text("s2"));
  std::string death = text::Format(Text("game_death_zombie"), "Zed");
  EXPECT_EQ(Lines(&UIManager::AlertText).back(), place);
  std::vector<std::string> second = Lines(&UIManager::AlertText2);
  ASSERT_GE(second.size(), 2u);
  EXPECT_EQ(second[second.size() - 2], death);
  EXPECT_EQ(second.back(), Text("game_specter"));
  EXPECT_TRUE(Lines(&UIManager::TopInfoText).empty() ||
              Lines(&UIManager::TopInfoText).back().find("Ann") == std::string::npos)
      << "the dying player reads no top line";

  // A second death, a second "Deal" and a repeated "DeadRPC" change nothing.
  size_t lines = Lines(&UIManager::AlertText2).size();
  pc.Dead("Zed", ViewId(zombie));
  EXPECT_TRUE(pc.CallMethod("DeadRPC", DeadArgs("Zed", ViewId(zombie)), FromHere()));
  EXPECT_EQ(Lines(&UIManager::AlertText2).size(), lines);
  // The Ref turns false once the object is destroyed, whereas `pc` is a plain reference and must
  // not be touched after the wait. 2.9 s and then 3.1 s bracket the 3 s that the body stays.
  engine::Ref<engine::GameObject> gone = &pc.gameObject();
  RunFor(2.9);
  EXPECT_TRUE(gone) << "still shown for 3 s";
  RunFor(0.2);
  EXPECT_FALSE(gone) << "destroyed through the network";
}

TEST_F(HealthAndDeath, DeathWithoutAKillerAndTheLastSurvivorsPlace) {
  StartPlay();
  Player_Controller& pc = LocalPlayer({.name = "Ann"});
  RunFor(0.6);
  // An empty killer name with the id -9 stands for a death without a killer and selects the
  // "game_death_?" text.
  pc.Dead("", -9);
  EXPECT_EQ(Lines(&UIManager::AlertText).back(), text::Format(Text("survive"), "1", Text("s1")));
  std::vector<std::string> second = Lines(&UIManager::AlertText2);
  // Searched in the whole list, because the spectator's line may come after the death line.
  EXPECT_NE(std::find(second.begin(), second.end(), Text("game_death_?")), second.end());
}

TEST_F(HealthAndDeath, TheSurvivalRewardNeeds20SecondsOfPlay) {
  // The two clocks sit on either side of the limit: dying at 186 still pays and at 187 no longer
  // does. Both deaths end in the Dead team, so the reward rule must not hold up the switch.
  for (int clock : {186, 187}) {
    SCOPED_TRACE(clock);
    StartPlay(10, 2, 8);
    Player_Controller& pc = LocalPlayer({});
    RunFor(0.6);
    int before = Gold();
    game().GameTime = clock;
    pc.Dead("", -9);
    const GameStart& play = *game().GameStart;
    // The amount comes from the same round_rules functions, so this test pins when the reward is
    // paid and not how large it is. It is worked out before EndPlay, while the play phase it reads
    // still exists.
    int due = round_rules::Boost(round_rules::SurvivorCoin(clock, play.Start_User_Count, play.ZHratio));
    EXPECT_EQ(Gold() - before, clock == 186 ? due : 0);
    EXPECT_EQ(game().GameTeam, PlayerTeam::Dead);
    EndPlay();
  }
}

TEST_F(HealthAndDeath, WithThePlayPhaseGoneNoRewardButTheSpectatorSwitchFinishes) {
  StartPlay();
  Player_Controller& pc = LocalPlayer({});
  RunFor(0.6);
  // Play ends before the death, so the reward has no GameStart to read its numbers from; the rest
  // of the death must still run through to the spectator switch.
  EndPlay();
  int before = Gold();
  game().GameTime = 150;
  pc.Dead("", -9);
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(game().GameTeam, PlayerTeam::Dead);
  EXPECT_FALSE(hub()->Controll->PC);
}

TEST_F(HealthAndDeath, ADeathJustAfterPlayLeavesTheLivingAndShowsItsTagButPaysNoKill) {
  StartPlay();
  Player_Controller& me = LocalPlayer({.zombie = true, .name = "Me"});
  Player_Controller& victim = Bot({.name = "Vic"}, {2, 0, 0});
  RunFor(0.6);
  // Without this precondition the later check on the parent would prove nothing.
  ASSERT_EQ(victim.gameObject().Parent(), hub()->L_Human.Get());
  // Hidden first, so that a visible tag afterwards can come from the death alone.
  victim.NameText->Show(false);
  EndPlay();  // the time-over, with the death still on its way
  int gold = Gold();
  ASSERT_TRUE(victim.CallMethod("DeadRPC", DeadArgs("Me", ViewId(me)), FromHere()));
  EXPECT_EQ(victim.gameObject().Parent(), hub()->L_PlayerGC.Get()) << "no longer counted among the living";
  EXPECT_TRUE(victim.NameText->Shown());
  EXPECT_EQ(me.Kill, 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(Lines(&UIManager::TopInfoText).back(), text::Format(Text("game_another_death_zombie"), "Vic", "Me"));
}

TEST_F(HealthAndDeath, TheKillIsCreditedOnceToAZombieAtStartAndNeverForBotsOrFire) {
  StartPlay(10, 1, 3);
  Player_Controller& me = LocalPlayer({.zombie = true, .name = "Me"});
  Player_Controller& botZombie = Bot({.zombie = true, .name = "Zed"}, {6, 0, 0});
  Player_Controller& first = Bot({.name = "One"}, {2, 0, 0});
  Player_Controller& second = Bot({.name = "Two"}, {-2, 0, 0});
  Player_Controller& third = Bot({.name = "Three"}, {-4, 0, 0});
  RunFor(0.6);
  // 95 leaves room for 5 of the 8 health that a kill gives, so the later 100 checks the cap as
  // well as the gain.
  me.HP->HP = 95;
  int gold = Gold();
  std::vector<std::string> rewards;
  // Collects from before the bot's kill, so the single entry expected after the local kill also
  // shows that the bot's kill logged no reward.
  world->SetLogSink([&](engine::LogLevel, const std::string& line) {
    if (line.find("reward") != std::string::npos) rewards.push_back(line);
  });

  // A bot's kill credits nobody.
  first.HP->HP = 1;
  Roll({ScriptedRandom::Int{35}});
  ASSERT_TRUE(Deal(first, botZombie, 0, FromHere()));
  EXPECT_FALSE(first.Alive);
  EXPECT_EQ(me.Kill, 0);
  EXPECT_EQ(Gold(), gold);

  // The local zombie's kill: reward, 8 health up to 100, speed-up; no kill line for the first.
  second.HP->HP = 1;
  Roll({ScriptedRandom::Int{35}});
  ASSERT_TRUE(Deal(second, me, 0, FromHere()));
  EXPECT_EQ(me.Kill, 1);
  const GameStart& play = *game().GameStart;
  // KillReward gets 1 as the kill count, the value `me.Kill` has after this kill; the bot's
  // earlier one must not have raised it.
  EXPECT_EQ(Gold() - gold, round_rules::Boost(combat_rules::KillReward(1, play.HZratio, play.Start_User_Count).coin));
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_NE(rewards[0].find("reward kill: "), std::string::npos) << rewards[0];
  EXPECT_EQ(me.HP->HP, 100);
  EXPECT_FLOAT_EQ(hub()->Controll->ZombieItemSpeed, 5.5f);
  EXPECT_NE(me.gameObject().GetComponentInChildren<DestroySec>(), nullptr) << "the speed-up effect";
  std::string top = text::Format(Text("game_another_death_zombie"), "Two", "Me");
  EXPECT_EQ(Lines(&UIManager::TopInfoText).back(), top);
  // Its owner repeating the death credits nothing more.
  second.Dead("Me", ViewId(me));
  second.CallMethod("DeadRPC", DeadArgs("Me", ViewId(me)), FromHere());
  EXPECT_EQ(me.Kill, 1);

  // A player who entered play as a survivor gets nothing for a kill by its avatar's id.
  game().inGameTeam = PlayerTeam::Human;
  third.HP->HP = 1;
  Roll({ScriptedRandom::Int{35}});
  ASSERT_TRUE(Deal(third, me, 0, FromHere()));
  EXPECT_FALSE(third.Alive);
  EXPECT_EQ(me.Kill, 1);
}

TEST_F(HealthAndDeath, AFireKillCreditsNobodyAndAHoldingZombieBurnsLess) {
  StartPlay();
  Player_Controller& me = LocalPlayer({.name = "Thrower"});
  Player_Controller& zombie = Bot({.zombie = true, .name = "Zed"}, {4, 0, 0});
  RunFor(0.6);
  Roll({ScriptedRandom::Int{25}});
  zombie.DealFire("Thrower", ViewId(me));
  EXPECT_EQ(zombie.HP->HP, 75);
  EXPECT_TRUE(zombie.ani->GetBool("Hit"));
  // A set TargetPC is what marks the zombie as holding someone. The same roll of 25 now takes 25 -
  // 8 = 17, from 75 to 58.
  zombie.Zombie->TargetPC = &me;
  Roll({ScriptedRandom::Int{25}});
  zombie.DealFire("Thrower", ViewId(me));
  EXPECT_EQ(zombie.HP->HP, 58) << "8 less while holding";
  // The hold must end before the last hit: with 8 less, a roll of 10 might not use up the 10
  // health left.
  zombie.Zombie->TargetPC.Reset();
  game().a60sec = true;
  zombie.HP->HP = 10;
  Roll({ScriptedRandom::Int{10}});
  int gold = Gold();
  zombie.DealFire("Thrower", ViewId(me));
  EXPECT_FALSE(zombie.Alive);
  // The thrower is named in the top line but gets neither a kill nor gold, although its valid view
  // id was passed.
  EXPECT_EQ(me.Kill, 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(Lines(&UIManager::TopInfoText).back(), text::Format(Text("game_another_death_zombie"), "Zed", "Thrower"));
}

TEST_F(HealthAndDeath, TheKillLineForOneToTwelveKills) {
  StartPlay();
  Player_Controller& me = LocalPlayer({.zombie = true, .name = "Me"});
  RunFor(0.6);
  std::string user = text::Format(Text("tuser"), "Me");
  for (int kill = 1; kill <= 12; ++kill) {
    SCOPED_TRACE(kill);
    // KillAlert is called directly with the number, so twelve real kills are not needed.
    ASSERT_TRUE(me.CallMethod("KillAlert", {kill}, FromHere()));
    std::string streak = kill >= 2 && kill <= 11 ? Text("t" + std::to_string(kill)) : "";
    // Catches a missing streak text. An empty entry would otherwise pass the next check, because
    // the expected line would also be just the name.
    EXPECT_EQ(kill >= 2 && kill <= 11, !streak.empty());
    EXPECT_EQ(Lines(&UIManager::TopInfoText).back(), user + streak);
  }
}

}  // namespace
}  // namespace avatar_test
