/*
 * Pure functions that turn rolls, grades and kill counts into damage, rewards and text keys; they
 * keep no state, and the caller supplies the roll.
 */
#include "characters/combat_rules.h"

#include <algorithm>

#include "characters/player_controller.h"
#include "core/round_rules.h"

namespace combat_rules {

int AttackBonus(int grade) { return std::clamp(grade, 0, AvatarCreation::kMaxGrade) * 3; }

int GrabDamage(int roll, bool sitting, bool lastMinute, int bonus) {
  int d = roll;
  // A roll of 40 becomes 54 while sitting, then 62 in the last minute; a bonus of 6 makes 68. The
  // bonus is added last, so neither factor scales it.
  if (sitting) d = static_cast<int>(static_cast<float>(d) * 1.35f);
  if (lastMinute) d = static_cast<int>(static_cast<float>(d) * 1.15f);
  return d + bonus;
}

int FireDamage(int roll, bool lastMinute, bool holding) {
  if (!holding) return roll;
  return roll - (lastMinute ? kLastMinuteFireHoldRelief : kFireHoldRelief);
}

Reward KillReward(int kill, float hzRatio, int users) {
  hzRatio = round_rules::ClampHZratio(hzRatio);
  users = round_rules::ClampUsers(users);
  // The streak starts at the third kill, with a factor of 1.15, and raises the coins only, not the
  // exp.
  double streak = kill >= 3 ? kill * 0.05 + 1 : 1;
  double share = users * 0.1 + 1;
  return {round_rules::ToInt(streak * (hzRatio * share * 2.75 + 3)),
          round_rules::ToInt(hzRatio * (users * 0.07 + 1) * 2.25 + 2.5)};
}

std::string PlaceKey(int place) {
  if (place <= 1) return "s1";
  if (place >= 4) return "s4";
  return "s" + std::to_string(place);
}

std::string StreakKey(int kill) { return "t" + std::to_string(kill); }

}  // namespace combat_rules
