/*
 * Pure functions that turn head counts and the clock into an end decision, ratios and rewards.
 * StartRatios supplies factors for the reward formulas, the clamps bound figures to what a full
 * room can give, and the coin and experience formulas end in ToInt.
 */
#include "core/round_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/static_manager.h"

namespace round_rules {
namespace {

constexpr int kMaxUsers = StaticManager::MaxRoomUser;
// A room's avatars can never outnumber its players: one side of all of them against one.
constexpr float kMaxHZratio = static_cast<float>(kMaxUsers) * 0.1f + 1;
constexpr float kMaxZHratio = static_cast<float>(kMaxUsers) + 1;
constexpr float kMinRatio = 1;

// std::clamp would hand a NaN back unchanged, so NaN becomes the lower bound first.
float Clamp(float r, float lo, float hi) { return std::isnan(r) ? lo : std::clamp(r, lo, hi); }

}  // namespace

std::optional<EndType> DecideEnd(int gameTime, int humans, int zombies, int joined) {
  std::optional<EndType> end;
  // Clock 6 is shown as 0. Only this result can be overridden: clock 5 with 3 humans and 0 zombies
  // ends as HumanWin.
  if (gameTime <= 6) end = EndType::TimeOver;
  if (humans == 0 && zombies >= 1) end = EndType::ZombieWin;
  if (humans >= 1 && zombies == 0) end = EndType::HumanWin;
  if (humans == 0 && zombies == 0 && joined >= 1) end = EndType::NoPlayers;
  return end;
}

Ratios StartRatios(int humans, int zombies) {
  float h = static_cast<float>(std::max(humans, 0));
  float z = static_cast<float>(std::max(zombies, 0));
  // 15 humans against 5 zombies give 1.3 and about 1.33; 20 against none give 3 and 1.
  return {h / std::max(z, 1.0f) * 0.1f + 1, z / std::max(h, 1.0f) + 1};
}

int ClampUsers(int users) { return std::clamp(users, 0, kMaxUsers); }
float ClampHZratio(float r) { return Clamp(r, kMinRatio, kMaxHZratio); }
float ClampZHratio(float r) { return Clamp(r, kMinRatio, kMaxZHratio); }

int ToInt(double value) {
  if (std::isnan(value)) return 0;
  // Clamping comes before the cast because converting an out-of-range double to int is undefined.
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

int WinCoin(int users, float ratio, float d) {
  // 10 users, ratio 1.3 and d 1 give 2.5 * 30 * 1.3 = 97.5, paid as 97.
  return ToInt(d * ((static_cast<float>(users) * 0.15f + 1) * 30 * ratio));
}

int WinExp(int users, float ratio, float d) { return ToInt(d * ((static_cast<float>(users) * 0.1f + 1) * 22 * ratio)); }

int SurvivorCoin(int t, int users, float zhRatio) {
  // A lower clock pays more: with 10 users and ratio 1.5, clock 186 gives 29 and clock 6 gives 45.
  return ToInt((static_cast<float>(300 - t) * 0.03f + 4) * ((static_cast<float>(users) * 0.1f + 1) * zhRatio) + 7);
}

int SurvivorExp(int t, int users, float zhRatio) {
  return ToInt((static_cast<float>(300 - t) * 0.025f + 3) * ((static_cast<float>(users) * 0.07f + 1) * zhRatio) + 5);
}

int Boost(int figure) { return ToInt(static_cast<double>(figure) * 1.5); }

bool ZombiePickupDue(bool inPlay, bool zombie, int gameTime, std::optional<int> floors, int held) {
  // floors is tested before it is dereferenced.
  return inPlay && zombie && gameTime <= kZombiePickupLastClock && floors && held < *floors;
}

}  // namespace round_rules
