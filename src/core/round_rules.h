#pragma once
// The round's arithmetic, free of the engine: the end decision, the reward ratios and the
// reward figures. Every figure that reaches the profile passes through ToInt, which keeps it
// finite and inside int.
#include <optional>

#include "core/end_type.h"

namespace round_rules {

// The master's end decision on one tick of play, from the child counts at that moment. The
// four tests run in order and a later one that holds overrides an earlier one; nullopt when
// none holds.
std::optional<EndType> DecideEnd(int gameTime, int humans, int zombies, int joined);

// The reward ratios of a play phase from the start counts. A side that starts with nobody
// counts as one, so the ratios stay finite.
struct Ratios {
  float HZratio = 3;     // the zombies' factor
  float ZHratio = 0.3f;  // the survivors' factor
};
Ratios StartRatios(int humans, int zombies);
// The figures an end phase may carry: what a room of MaxRoomUser players can produce.
int ClampUsers(int users);
float ClampHZratio(float r);
float ClampZHratio(float r);

// Truncation towards zero that maps NaN to 0 and holds the result inside int.
int ToInt(double value);

// A side's win reward; d is the random factor drawn between 0.9 and 1.1 for each figure.
int WinCoin(int users, float ratio, float d);
int WinExp(int users, float ratio, float d);
// The survivor bonus at clock t.
int SurvivorCoin(int t, int users, float zhRatio);
int SurvivorExp(int t, int users, float zhRatio);
// Whether a zombie pickup is due on this tick: during play, for a zombie, from clock 106 on
// down (100 s shown or less), on a level (nullopt: none) that holds fewer pickups and arrows
// than it has floors.
inline constexpr int kZombiePickupLastClock = 106;
bool ZombiePickupDue(bool inPlay, bool zombie, int gameTime, std::optional<int> floors, int held);

// The reward boost applied when a reward is paid.
int Boost(int figure);

// The last clock at which a reward is still due: a win needs 80 s of play, the survivor
// bonus 20 s.
inline constexpr int kWinRewardLastClock = 126;
inline constexpr int kSurvivorBonusLastClock = 186;

}  // namespace round_rules
