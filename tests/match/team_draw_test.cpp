// The draw of sides and the bot fill, walked with a scripted random source.
#include "match/team_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_random.h"

namespace {

using match_test::ScriptedRandom;
using F = ScriptedRandom::Float;
using I = ScriptedRandom::Int;

struct Sent {
  std::vector<std::pair<int, bool>> calls;  // (child index, zombie), in order
  int failAt = -1;                          // the call that cannot be sent
  auto Sender() {
    return [this](int index, bool zombie) {
      if (static_cast<int>(calls.size()) == failAt) return false;
      calls.push_back({index, zombie});
      return true;
    };
  }
  std::string Sides() const {
    std::string s;
    for (auto [i, z] : calls) s += std::to_string(i) + (z ? "Z " : "H ");
    return s;
  }
};

TEST(TeamDraw, TheTableOfCases) {
  const struct {
    const char* what;
    int users;
    bool visible;
    std::vector<ScriptedRandom::Draw> draws;
    std::string sides;
    int target;
    team_draw::BotFill bots;
  } cases[] = {
      {"one user drawn zombie", 1, true, {F{1.0f}, I{1}, I{0}, I{1}}, "0Z ", 1, {8, 0}},
      {"one user drawn survivor", 1, true, {F{1.0f}, I{1}, I{0}, I{2}}, "0H ", 1, {7, 2}},
      {"private, zombie", 1, false, {F{1.0f}, I{1}, I{0}, I{1}}, "0Z ", 1, {1, 0}},
      {"private, survivor", 1, false, {F{1.0f}, I{1}, I{0}, I{2}}, "0H ", 1, {0, 2}},
      {"everyone left during the wait", 0, true, {F{0.7f}, I{0}, I{1}}, "", 1, {8, 2}},
      // Nine users, target 2 (0.7 + 1.8): the visit runs from the last child down.
      {"nine users, backwards",
       9,
       true,
       {F{0.7f}, I{2}, I{1}, I{2}, I{1}, I{2}, I{1}},
       "8H 7Z 6H 5Z 4H 3H 2H 1H 0H ",
       2,
       {0, 0}},
      // Nine users can all end up survivors: no zombie and no bots.
      {"nine survivors",
       9,
       true,
       {F{1.1f}, I{1}, I{0}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}},
       "0H 1H 2H 3H 4H 5H 6H 7H 8H ",
       2,
       {0, 0}},
      // Above ten users the last one visited is a zombie while the target is not reached.
      {"twelve users",
       12,
       true,
       {F{0.7f}, I{1}, I{0}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}, I{2}},
       "0H 1H 2H 3H 4H 5H 6H 7H 8H 9H 10H 11Z ",
       3,
       {0, 0}},
      // Twenty users: 0.8 + 4 gives 4, one more on a draw of 0, and g runs from 1 to 3.
      {"twenty users",
       20,
       true,
       {F{0.8f}, I{0}, I{0}, I{1}, I{3}, I{1}, I{2}, I{1}, I{1}, I{1}},
       "0Z 1H 2Z 3H 4Z 5Z 6Z 7H 8H 9H 10H 11H 12H 13H 14H 15H 16H 17H 18H 19H ",
       5,
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRandom random(c.draws);
    Sent sent;
    team_draw::Outcome drawn = team_draw::Draw(c.users, random, sent.Sender());
    EXPECT_EQ(random.Left(), 0u) << "every scripted draw is made, in order";
    EXPECT_EQ(sent.Sides(), c.sides);
    EXPECT_EQ(drawn.target, c.target);
    EXPECT_EQ(drawn.zombies + drawn.humans, c.users);
    EXPECT_EQ(team_draw::Bots(c.visible, c.users, drawn), c.bots);
  }
}

TEST(TeamDraw, AFailedCallEndsTheDrawAndTheBotsCountOnlyWhoWasDrawn) {
  ScriptedRandom random({F{1.0f}, I{1}, I{0}, I{2}, I{2}});
  Sent sent;
  sent.failAt = 1;  // the second of three users cannot be told
  team_draw::Outcome drawn = team_draw::Draw(3, random, sent.Sender());
  EXPECT_EQ(sent.Sides(), "0H ");
  EXPECT_EQ(drawn.humans, 1);
  EXPECT_EQ(drawn.zombies, 0);
  // Target 1 (1.0 + 0.6): 7 bot survivors and 2 bot zombies.
  EXPECT_EQ(team_draw::Bots(true, 3, drawn), (team_draw::BotFill{7, 2}));
}

TEST(TeamDraw, BotFillOfVisibleAndPrivateRooms) {
  const struct {
    bool visible;
    int users, target, zombies, humans;
    team_draw::BotFill bots;
  } cases[] = {
      {true, 3, 1, 1, 2, {6, 0}},  {true, 3, 1, 0, 3, {5, 2}},  {true, 8, 2, 1, 7, {1, 2}},
      {true, 9, 2, 0, 9, {0, 0}},  {false, 3, 1, 1, 2, {0, 0}}, {false, 3, 1, 0, 3, {0, 2}},
      {false, 2, 1, 2, 0, {1, 0}}, {false, 0, 1, 0, 0, {1, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(team_draw::Bots(c.visible, c.users, {c.target, c.zombies, c.humans}), c.bots)
        << c.visible << " " << c.users << " " << c.zombies << "/" << c.humans;
}

}  // namespace
