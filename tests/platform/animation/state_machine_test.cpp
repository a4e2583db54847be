// Transitions on parameters, exit times, exit behaviours, unknown parameters.
#include <gtest/gtest.h>

#include <functional>

#include "animation_scene.h"

namespace animation_test {
namespace {

// Each case raises one parameter to enter its state from Idle and lowers it to leave again, in a
// scene of its own so that no parameter carries over.
TEST(StateMachine, EachConditionKindEntersAndLeavesItsState) {
  struct Case {
    const char* state;
    std::function<void(animation::Animator&)> raise, lower;
  };
  // The lowered values must leave Idle at rest: Mode 2 matches no transition out of Idle, and 0.5
  // and 0.2 lie between the 0.1 of Slow and the 1 of Fast.
  const Case cases[] = {
      {"FlagOn", [](auto& a) { a.SetBool("Flag", true); }, [](auto& a) { a.SetBool("Flag", false); }},
      {"ModeThree", [](auto& a) { a.SetInteger("Mode", 3); }, [](auto& a) { a.SetInteger("Mode", 2); }},
      {"Fast", [](auto& a) { a.SetFloat("Speed", 1.5f); }, [](auto& a) { a.SetFloat("Speed", 0.5f); }},
      {"Slow", [](auto& a) { a.SetFloat("Speed", -1); }, [](auto& a) { a.SetFloat("Speed", 0.2f); }},
  };
  for (const Case& c : cases) {
    Scene s;
    ASSERT_TRUE(s.loaded);
    s.Frames(2);
    EXPECT_EQ(s.animator.CurrentState(), "Idle") << c.state;
    c.raise(s.animator);
    s.Frames(1);
    EXPECT_EQ(s.animator.CurrentState(), c.state);
    // The frame that enters a state adds none of its own time to it, so time counts from the next
    // frame.
    EXPECT_EQ(s.animator.StateTime(), 0) << c.state << " starts at its beginning";
    s.Frames(3);
    EXPECT_EQ(s.animator.CurrentState(), c.state) << "stays while its condition holds";
    c.lower(s.animator);
    s.Frames(1);
    EXPECT_EQ(s.animator.CurrentState(), "Idle") << c.state;
  }
}

// Comparisons are strict. A Speed of exactly 1 is not greater than 1, and 1 is a value a float
// holds exactly, so rounding plays no part.
TEST(StateMachine, ConditionsAtTheirBoundariesDoNotFire) {
  Scene s;
  s.animator.SetFloat("Speed", 1);  // "greater 1" and "less 0.1" both false
  s.animator.SetInteger("Mode", 2);
  s.Frames(2);
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
}

// The exit value counts in lengths of the state and not in seconds: exit 1 on a state of 0.5 s
// means 0.5 s. Three frames of 0.125 give 0.375 / 0.5 = 0.75, and the fourth reaches 1 and leaves.
TEST(StateMachine, AnExitTimeWaitsForItsShareOfTheStateLength) {
  Scene s;
  s.animator.SetInteger("Mode", 7);
  s.Frames(1);
  ASSERT_EQ(s.animator.CurrentState(), "Once");
  s.Frames(3);  // 0.375 of its 0.5 s
  EXPECT_EQ(s.animator.CurrentState(), "Once");
  EXPECT_FLOAT_EQ(s.animator.NormalizedTime(), 0.75f);
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
}

TEST(StateMachine, TransitionsFromAnyStateComeFirstButNeverReenterTheirTarget) {
  Scene s;
  s.animator.SetBool("Flag", true);
  s.Frames(1);
  ASSERT_EQ(s.animator.CurrentState(), "FlagOn");
  s.animator.SetBool("Dead", true);
  s.animator.SetBool("Flag", false);  // FlagOn -> Idle holds too, but "any" wins
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Gone");
  // Dead stays true, so the condition for Gone holds in each of these frames. Entering it again
  // would set the time back to 0 instead of letting it reach 4 * 0.125 = 0.5.
  s.Frames(4);
  EXPECT_EQ(s.animator.CurrentState(), "Gone");
  EXPECT_FLOAT_EQ(s.animator.StateTime(), 0.5f) << "not restarted every frame";
}

TEST(StateMachine, ExitBehavioursRunOnceWhenTheirStateIsLeft) {
  Scene s;
  s.animator.SetInteger("Mode", 7);
  s.Frames(1);
  ASSERT_EQ(s.animator.CurrentState(), "Once");
  EXPECT_EQ(s.animator.GetInteger("Mode"), 7) << "nothing runs on entry";
  // The fourth frame reaches the exit time, and ClearMode runs as part of that change of state.
  s.Frames(4);
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
  EXPECT_EQ(s.animator.GetInteger("Mode"), 0) << "ClearMode lowered the flag when Once was left";
  // Eight frames are 1 s, twice the length of Once. With Mode still at 7 the state would have been
  // entered again by now.
  s.Frames(8);
  EXPECT_EQ(s.animator.CurrentState(), "Idle") << "so the state played once per raise";

  s.animator.SetInteger("Mode", 4);
  s.Frames(2);
  ASSERT_EQ(s.animator.CurrentState(), "Waving");
  EXPECT_EQ(s.exits, 0);
  s.animator.SetInteger("Mode", 0);
  // One frame leaves Waving and the other two rest in Idle, where the count must not go on rising.
  s.Frames(3);
  EXPECT_EQ(s.exits, 1);
  s.animator.SetInteger("Mode", 4);
  s.Frames(2);
  s.animator.SetInteger("Mode", 0);
  s.Frames(2);
  EXPECT_EQ(s.exits, 2) << "one call per leave";
  int missing = 0;
  for (auto& w : s.warnings) missing += w.find("\"Missing\"") != std::string::npos;
  // Waving was entered and left twice by now, so the warning does not come back with each visit.
  EXPECT_EQ(missing, 1) << "an unregistered behaviour is logged once and skipped";
}

TEST(StateMachine, UnknownParametersReadTheDefaultAndWarnOncePerName) {
  Scene s;
  // Each round makes four bad calls, two for each name, so twenty calls must come down to the two
  // warnings checked below.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_FALSE(s.animator.GetBool("Nope"));
    s.animator.SetFloat("Nope", 3);
    EXPECT_EQ(s.animator.GetInteger("Flag"), 0) << "a name of another type is unknown too";
    s.animator.SetInteger("Flag", 1);
    s.Frames(1);
  }
  EXPECT_FALSE(s.animator.GetBool("Flag")) << "a set of the wrong type sets nothing";
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_NE(s.warnings[0].find("\"Nope\""), std::string::npos);
  EXPECT_NE(s.warnings[1].find("\"Flag\""), std::string::npos);

  animation::Animator& bare = s.world.CreateObject("Bare").AddComponent<animation::Animator>();
  EXPECT_EQ(bare.GetFloat("Speed"), 0) << "without a controller every name is unknown";
  EXPECT_EQ(bare.CurrentState(), "");
  // An animator without a controller must also get through a frame.
  s.Frames(1);
}

TEST(StateMachine, ANewControllerStartsOverWithItsInitialValues) {
  Scene s;
  s.animator.SetBool("Flag", true);
  s.animator.SetFloat("Speed", 9);
  s.Frames(2);
  // The same controller again is still a fresh start: the state is Idle and the values are reset
  // at once, before any frame runs.
  s.animator.SetController(s.controller);
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
  EXPECT_FALSE(s.animator.GetBool("Flag"));
  EXPECT_FLOAT_EQ(s.animator.GetFloat("Speed"), 0.5f);
  // Null takes the controller away, and the state name reads as empty.
  s.animator.SetController(nullptr);
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "");
}

}  // namespace
}  // namespace animation_test
