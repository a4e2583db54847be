/*
 * Sets how many zombies a round wants, gives each user a side while walking the list from a random
 * end, and works out the bots to add. Draw's Outcome is what Bots fills up from.
 */
#include "match/team_draw.h"

namespace team_draw {
namespace {

// Ten users give x from 2.7 to 3.3, so a target of 2 or 3.
int Target(int users, Source& random) {
  float x = random.RangeFloat(0.7f, 1.3f) + static_cast<float>(users) * 0.2f;
  int f = static_cast<int>(x);
  if (random.RangeInt(0, 2) == 0 && users > 14) ++f;
  return f >= 2 ? f : 1;
}

}  // namespace

Outcome Draw(int users, Source& random, const std::function<bool(int index, bool zombie)>& send) {
  Outcome out;
  out.target = Target(users, random);
  bool backwards = random.RangeInt(0, 1) == 1;
  for (int step = 0; step < users; ++step) {
    int index = backwards ? users - 1 - step : step;
    bool last = step == users - 1;
    bool zombie = false;
    if (out.zombies < out.target) {
      int g = random.RangeInt(1, users >= 20 ? 3 : 2);
      // Above 10 users the last one visited is forced if zombies are still missing.
      zombie = g == 1 || (last && users > 10);
    }
    if (!send(index, zombie)) break;
    ++(zombie ? out.zombies : out.humans);
  }
  return out;
}

BotFill Bots(bool visible, int users, const Outcome& drawn) {
  BotFill fill;
  if (!visible) {
    if (drawn.humans == 0) fill.humans = 1;
    if (drawn.zombies == 0) fill.zombies = 2;
    return fill;
  }
  if (drawn.zombies + drawn.humans > 8) return fill;
  fill.humans = 8 - drawn.humans;
  if (users <= 9 && drawn.zombies < drawn.target) fill.zombies = drawn.target - drawn.zombies + 1;
  return fill;
}

}  // namespace team_draw
