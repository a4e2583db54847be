// Whole rounds on a bad network: three game clients and the master's bots in a room of the
// game (20 places), every link losing 10 % of its datagrams and delaying each by 100 +- 50 ms
// one way. Every client must see the same rounds: the same stages, phases, results and
// avatars, and none may log an error (a refused call, a phase of the wrong owner). The same
// when the master leaves in any phase: the round goes on to a result under the next master.
//
// CI plays one round and one leave per phase; HORDE_LOSS_ROUNDS=N (scripts/loss-suite) plays
// N rounds in one room and N leaves per phase, each in a room of its own seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "match/game_manager.h"
#include "match/game_phases.h"
#include "scenarios/game_room.h"
#include "scenarios/loss/round_story.h"

namespace scenario {
namespace {

constexpr int kClients = 3;
constexpr double kRoundSeconds = 300;  // simulated: a round takes about 240 s from stage to stage

int LongFormRounds() {
  const char* n = std::getenv("HORDE_LOSS_ROUNDS");
  return n ? std::max(1, std::atoi(n)) : 1;
}

GameRoom::Options LossyLinks(uint64_t seed) {
  GameRoom::Options options;
  options.link = {0.100, 0.050, 0.10};
  options.seed = seed;
  return options;
}

// A room of the game with three clients that have pressed play; client 0 is the master.
void Fill(GameRoom& room) {
  for (int i = 0; i < kClients; ++i) ASSERT_TRUE(room.AddClient()) << "client " << i;
  ASSERT_TRUE(room.Net(0).IsMasterClient());
  for (int i = 0; i < kClients; ++i) ASSERT_TRUE(room.PressPlay(i));
}

std::vector<RoundStory> Story(GameRoom& room, int i) { return Rounds(room.Lines(i)); }

// Client i has seen round k begin with its wait (so rounds before k are whole).
bool Reached(GameRoom& room, int i, size_t k, const std::string& phase) {
  auto rounds = Story(room, i);
  return rounds.size() > k && rounds[k].Has(phase);
}

std::string Dump(GameRoom& room, const std::vector<int>& clients) {
  std::ostringstream out;
  for (int i : clients) {
    out << "--- client " << i << "\n";
    for (const RoundStory& r : Story(room, i)) {
      PrintTo(r, &out);
      out << "\n";
    }
  }
  return out.str();
}

// A whole round as every client must see it: its stage, one wait, one ready, one play with
// the three users and the bots that fill the room, and one result.
void ExpectWholeRound(const RoundStory& round, int users, const std::string& where) {
  ASSERT_EQ(round.phases.size(), 4u) << where;
  EXPECT_EQ(round.phases[0], "wait") << where;
  EXPECT_EQ(round.phases[1], "ready") << where;
  EXPECT_EQ(round.phases[2].rfind("play: users " + std::to_string(users) + ",", 0), 0u) << where << round.phases[2];
  EXPECT_TRUE(round.Ended()) << where;
  EXPECT_GT(round.avatars.size(), static_cast<size_t>(users)) << where << ": bots joined the round";
}

std::string Result(const RoundStory& round) { return round.Ended() ? round.phases.back() : "no end"; }

std::string Tally(const std::map<std::string, int>& results) {
  std::string out = " (";
  for (const auto& [result, n] : results) out += " " + result + " x" + std::to_string(n);
  return out + " )";
}

TEST(LossyRounds, EveryClientSeesTheSameRoundsAndResults) {
  const size_t rounds = static_cast<size_t>(LongFormRounds());
  GameRoom room(LossyLinks(1));
  Fill(room);
  ASSERT_EQ(room.Net(0).CurrentRoom()->maxPlayers, 20);
  // Until every client has begun the round after the last one played.
  bool played = room.RunUntil(
      [&] {
        for (int i = 0; i < kClients; ++i)
          if (!Reached(room, i, rounds, "wait")) return false;
        return true;
      },
      kRoundSeconds * static_cast<double>(rounds + 1));
  ASSERT_TRUE(played) << Dump(room, {0, 1, 2});

  auto master = Story(room, 0);
  for (size_t k = 0; k < rounds; ++k) ExpectWholeRound(master[k], kClients, "round " + std::to_string(k));
  size_t agreeing = 0;
  for (size_t k = 0; k < rounds; ++k) {
    bool alike = true;
    for (int i = 1; i < kClients; ++i) alike &= Story(room, i)[k] == master[k];
    agreeing += alike;
  }
  for (int i = 1; i < kClients; ++i)
    EXPECT_EQ(Disagreement(master, Story(room, i), rounds), "") << "client " << i << "\n" << Dump(room, {0, 1, 2});
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(room.Errors(i), std::vector<std::string>{}) << "client " << i;
  std::map<std::string, int> results;
  for (size_t k = 0; k < rounds; ++k) ++results[Result(master[k])];
  std::cout << "lossy rounds: " << rounds << " played, " << agreeing << " alike on every client" << Tally(results)
            << "\n";
}

// The master leaves in one phase of a round; the other two carry the round to its result and
// the next round begins (after a leave in the end phase: the next round is played).
struct Leave {
  const char* phase;
  // True once the master is far enough into the phase to leave, `trial` moving the moment.
  std::function<bool(GameRoom&, int trial, double& since)> due;
};

bool AfterSeconds(GameRoom& room, bool inPhase, double seconds, double& since) {
  if (!inPhase) return false;
  if (since < 0) since = room.Net(0).Time();
  return room.Net(0).Time() - since >= seconds;
}

const Leave kLeaves[] = {
    {"wait",
     [](GameRoom& room, int trial, double& since) {
       return AfterSeconds(room, static_cast<bool>(room.Hub(0).Game->GameWait), 1 + trial % 9, since);
     }},
    {"ready",
     [](GameRoom& room, int trial, double& since) {
       return AfterSeconds(room, static_cast<bool>(room.Hub(0).Game->GameReady), 1 + trial % 9, since);
     }},
    {"play",
     [](GameRoom& room, int trial, double&) {
       const GameManager& game = *room.Hub(0).Game;
       return game.GameStart && game.GameTime <= 195 - 17 * (trial % 10);
     }},
    {"end",
     [](GameRoom& room, int trial, double& since) {
       return AfterSeconds(room, static_cast<bool>(room.Hub(0).Game->GameEnd), trial % 6, since);
     }},
};

class MasterLeavesUnderLoss : public ::testing::TestWithParam<Leave> {};

TEST_P(MasterLeavesUnderLoss, TheRoundGoesOnToAResultOnTheOthers) {
  const Leave& leave = GetParam();
  const bool inEnd = std::string(leave.phase) == "end";
  int agreeing = 0;
  std::map<std::string, int> results;
  const int trials = LongFormRounds();
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(std::string("leave in ") + leave.phase + ", trial " + std::to_string(trial));
    GameRoom room(LossyLinks(static_cast<uint64_t>(11 + trial)));
    Fill(room);
    double since = -1;
    ASSERT_TRUE(room.RunUntil([&] { return leave.due(room, trial, since); }, kRoundSeconds)) << Dump(room, {0});
    const size_t left = Story(room, 0).size() - 1;  // the round the master leaves in
    room.Remove(0);

    // The round's result and the next wait; after a leave in the end phase, the next play.
    const size_t next = left + 1;
    const char* until = inEnd ? "play: " : "wait";
    bool carried = room.RunUntil([&] { return Reached(room, 1, next, until) && Reached(room, 2, next, until); },
                                 kRoundSeconds * 2);
    ASSERT_TRUE(carried) << Dump(room, {0, 1, 2});
    EXPECT_NE(room.Net(1).IsMasterClient(), room.Net(2).IsMasterClient()) << "one of the two is the master";

    auto stayer = Story(room, 1);
    // Leaving before play, the master's presence is gone when the play phase counts users.
    const bool beforePlay = std::string(leave.phase) == "wait" || std::string(leave.phase) == "ready";
    ExpectWholeRound(stayer[left], beforePlay ? kClients - 1 : kClients, "the round left");
    std::string alike = Disagreement(stayer, Story(room, 2), next);
    EXPECT_EQ(alike, "") << Dump(room, {0, 1, 2});
    std::string before = Disagreement(stayer, Story(room, 0), left);
    EXPECT_EQ(before, "") << "what the master saw before it left\n" << Dump(room, {0, 1, 2});
    for (int i = 1; i < kClients; ++i)
      EXPECT_EQ(room.Errors(i), std::vector<std::string>{}) << "client " << i << ": nothing refused or lost its way";
    agreeing += alike.empty() && before.empty();
    ++results[Result(stayer[left])];
  }
  std::cout << "master leaving in " << leave.phase << ": " << trials << " rounds played, " << agreeing
            << " alike on every client" << Tally(results) << "\n";
}

INSTANTIATE_TEST_SUITE_P(EachPhase, MasterLeavesUnderLoss, ::testing::ValuesIn(kLeaves),
                         [](const auto& leave) { return std::string(leave.param.phase); });

}  // namespace
}  // namespace scenario
