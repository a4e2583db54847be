#pragma once
// The draw of sides and the bot fill, free of the engine so that a scripted random source
// can walk every row of the table.
#include <functional>

#include "match/random_source.h"

namespace team_draw {

// The draws, in this order: the target's float, the extra zombie's int, the direction, then
// one int per user visited while zombies are still missing.
using Source = match::RandomSource;

struct Outcome {
  int target = 1;   // the zombies wanted
  int zombies = 0;  // users drawn as zombies
  int humans = 0;   // users drawn as survivors
};

// Visits the `users` presence objects (by child index) and sends each its side through
// `send`, which returns false when the call could not be sent; a failure ends the visit.
Outcome Draw(int users, Source& random, const std::function<bool(int index, bool zombie)>& send);

struct BotFill {
  int humans = 0;
  int zombies = 0;
  friend bool operator==(const BotFill&, const BotFill&) = default;
};
// The bots the master adds after the draw, for a visible or a private room.
BotFill Bots(bool visible, int users, const Outcome& drawn);

}  // namespace team_draw
