#pragma once
// The arithmetic of damage, healing and kill credit, free of the engine. Every figure that
// reaches the profile passes through round_rules::ToInt, so it stays finite and inside int.
#include <string>

namespace combat_rules {

inline constexpr int kGrabRollMin = 35, kGrabRollMax = 49;  // both included
inline constexpr int kFireRollMin = 19, kFireRollMax = 30;
inline constexpr int kLastMinuteFireRollMin = 10, kLastMinuteFireRollMax = 19;
inline constexpr int kFireHoldRelief = 8, kLastMinuteFireHoldRelief = 4;
inline constexpr int kKillHeal = 8;
inline constexpr int kGrabHeal = 7;

// What a grab of an attacker of this grade adds to the roll: 0 to 8 gives 0 to 24; a grade
// out of range counts as the nearest bound.
int AttackBonus(int grade);
// The health a grab takes: the roll, x1.35 while sitting, then x1.15 in the last minute
// (each truncated), plus the attacker's bonus.
int GrabDamage(int roll, bool sitting, bool lastMinute, int bonus);
// The health a fire area takes from a zombie; one holding a survivor burns less.
int FireDamage(int roll, bool lastMinute, bool holding);

struct Reward {
  int coin = 0;
  int exp = 0;
};
// The killer's reward for its kill-th kill with the play phase's HZratio and start users.
Reward KillReward(int kill, float hzRatio, int users);

// The ordinal key of a finishing place: "s1" for 1 or less, "s2", "s3", "s4" for 4 and more.
std::string PlaceKey(int place);
// The key of the kill line's second part: "t" and the kill count.
std::string StreakKey(int kill);

}  // namespace combat_rules
