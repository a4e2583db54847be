// The numbers of local movement on their own: the speed factor table, headings and turns, the
// animator's speeds, and the keyboard as a stick.
#include "controls/movement_rules.h"

#include <gtest/gtest.h>

#include "controls/keyboard_controls.h"
#include "platform/engine.h"

namespace {

using namespace movement;

// The rows leave several conditions true at once to pin which one wins. The zombie ready-phase row
// also has the final minute, the boost and a speed-up of 9 set, yet gives 0.35, so the ready phase
// is tried first. The final minute then beats the boost: 1.2 where the boost alone with a speed-up
// gives 0.72.
TEST(MovementRules, TheSpeedFactorTableIsTriedTopToBottomWithinASide) {
  const struct {
    const char* what;
    SpeedSituation s;
    float m;
    bool usesItemSpeed;
  } cases[] = {
      {"survivor, ready phase", {false, true, false, 0, 0}, 1.15f, false},
      {"survivor, escape boost", {false, false, false, 3.5f, 0}, 1.15f, false},
      {"survivor, final minute changes nothing", {false, false, true, 0, 9}, 1, false},
      {"zombie, ready phase, speed-up untouched", {true, true, true, 1, 9}, 0.35f, false},
      {"zombie, final minute, speed-up", {true, false, true, 1, 9}, 1.2f, true},
      {"zombie, final minute", {true, false, true, 1, 0}, 1.1f, false},
      {"zombie, boost, speed-up", {true, false, false, 1, 9}, 0.72f, true},
      {"zombie, boost", {true, false, false, 1, 0}, 0.66f, false},
      {"zombie, speed-up", {true, false, false, 0, 0.01f}, 0.95f, true},
      {"zombie", {true, false, false, 0, 0}, 0.78f, false},
      {"zombie, speed-up run out", {true, false, false, 0, -0.01f}, 0.78f, false},
  };
  for (const auto& c : cases) {
    SpeedFactor f = SpeedFactorFor(c.s);
    EXPECT_FLOAT_EQ(f.m, c.m) << c.what;
    EXPECT_EQ(f.usesItemSpeed, c.usesItemSpeed) << c.what;
  }
}

// Headings are degrees clockwise from stick up: up is 0, right 90, down 180.
TEST(MovementRules, HeadingsAndTheShortestTurn) {
  EXPECT_NEAR(HeadingOf(1, 0), 90, 1e-4f);
  // Wrapping before the comparison leaves open whether HeadingOf returns left as -90 or as 270.
  EXPECT_NEAR(engine::WrapAngle(HeadingOf(-1, 0)), 270, 1e-4f);
  EXPECT_NEAR(HeadingOf(0, 1), 0, 1e-4f);
  EXPECT_NEAR(HeadingOf(0, -1), 180, 1e-4f);
  // On a ladder the avatar faces it unless it climbs down.
  EXPECT_FLOAT_EQ(LadderHeadingOf(1, 0.5f), 0);
  EXPECT_NEAR(LadderHeadingOf(0, -1), 180, 1e-4f);
  // The turn takes the short way across zero: 350 to 10 is +20, and half of it gives 360. The
  // result is not wrapped back to 0, so callers can get values outside 0 to 359.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0);
  // A half turn has no shorter way; this one goes upwards, 90 + 180 * 0.25 = 135.
  EXPECT_FLOAT_EQ(LerpAngle(90, 270, 0.25f), 135);
  EXPECT_FLOAT_EQ(LerpAngle(0, 90, 3), 90);  // clamped
}

TEST(MovementRules, TheAnimatorSpeedBySideHealthAndSpeedUp) {
  EXPECT_FLOAT_EQ(RunningSpeedParameter(false, 15, false, 0), 1);  // exactly 15 runs normally
  EXPECT_FLOAT_EQ(RunningSpeedParameter(false, 14, false, 0), 0.2f);
  EXPECT_FLOAT_EQ(StandingSpeedParameter(false, 14), -1);
  EXPECT_FLOAT_EQ(StandingSpeedParameter(false, 15), 0);
  // Low health changes only a survivor's stance; a zombie with 1 HP still stands at 0.
  EXPECT_FLOAT_EQ(StandingSpeedParameter(true, 1), 0);
  EXPECT_FLOAT_EQ(RunningSpeedParameter(true, 50, true, 0), 2);
  // A speed-up above 2 is capped at 2, and one below it is used directly, rounded to two decimals.
  EXPECT_FLOAT_EQ(RunningSpeedParameter(true, 50, false, 2.5f), 2);
  EXPECT_FLOAT_EQ(RunningSpeedParameter(true, 50, false, 1.23456f), 1.23f);
  EXPECT_FLOAT_EQ(RunningSpeedParameter(true, 50, false, 0), 1);
  // Rounding goes to the nearest hundredth and does not cut off: 0.0051 is 0.51 hundredths, which
  // becomes 0.01.
  EXPECT_FLOAT_EQ(to2(0.0051f), 0.01f);
  EXPECT_FLOAT_EQ(to2(1.994f), 1.99f);
  EXPECT_FLOAT_EQ(to2(-1.239f), -1.24f);
}

TEST(KeyboardControls, OppositeKeysCancelAndADiagonalIsAsLongAsAStraightPush) {
  using Key = KeyboardControls::Key;
  KeyboardControls keys;
  EXPECT_TRUE(keys.Apply(Key::Right, true));
  EXPECT_EQ(keys.Stick(), (engine::Vec2{1, 0}));
  EXPECT_FALSE(keys.Apply(Key::Right, true));  // held: no change
  EXPECT_TRUE(keys.Apply(Key::Left, true));
  EXPECT_EQ(keys.Stick(), (engine::Vec2{0, 0}));
  // Right is still down here, so each key's state has to be kept separately for the stick to
  // return to the right.
  keys.Apply(Key::Left, false);
  keys.Apply(Key::Up, true);
  // Right and Up add up to (1, 1), whose length is about 1.414; dividing by it gives 0.70711 on
  // each axis.
  EXPECT_NEAR(keys.Stick().x, 0.70711f, 1e-4f);
  EXPECT_NEAR(keys.Stick().y, 0.70711f, 1e-4f);
  keys.Apply(Key::Up, false);
  keys.Apply(Key::Right, false);
  keys.Apply(Key::Down, true);
  EXPECT_EQ(keys.Stick(), (engine::Vec2{0, -1}));
  EXPECT_FALSE(keys.Apply(Key::Jump, true));  // not a stick key
}

}  // namespace
