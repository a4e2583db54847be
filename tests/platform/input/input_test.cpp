/*
 * Checks how touch events that arrive between frames come out as one phase per finger per frame.
 * Tests queue events on the Input service, then call Next, which steps the world once and returns
 * the phases now reported. Positions and finger ids are read from Touches after that step. The
 * stick needs no frames, so it is tested on an Input without a world.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

using input::TouchPhase;

namespace {
struct Frames : ::testing::Test {
  engine::World world;
  input::Input& in = world.AddService<input::Input>();
  std::vector<TouchPhase> Next() {
    world.Step(engine::World::kHeadlessFrame);
    std::vector<TouchPhase> phases;
    for (auto& t : in.Touches()) phases.push_back(t.phase);
    return phases;
  }
};
using Phases = std::vector<TouchPhase>;
}  // namespace

TEST_F(Frames, ATouchLandsIsHeldMovesAndLiftsOneFrameAtATime) {
  in.Press(0, {10, 10});
  EXPECT_EQ(Next(), Phases{TouchPhase::Began});
  EXPECT_EQ(Next(), Phases{TouchPhase::Stationary});
  in.MoveTo(0, {30, 12});
  in.MoveTo(0, {40, 12});
  EXPECT_EQ(Next(), Phases{TouchPhase::Moved});
  EXPECT_EQ(in.Touches()[0].position, (engine::Vec2{40, 12})) << "moves within a frame merge";
  in.Release(0, {41, 12});
  EXPECT_EQ(Next(), Phases{TouchPhase::Ended});
  EXPECT_EQ(in.Touches()[0].position, (engine::Vec2{41, 12}));
  // Ended is reported for one frame, then the touch is gone.
  EXPECT_EQ(Next(), Phases{});
}

TEST_F(Frames, AQuickTapBetweenTwoFramesIsStillSeenLandingThenLifting) {
  in.Press(0, {5, 5});
  in.Release(0, {6, 5});
  in.Press(0, {50, 50});  // and a second tap right after
  // Three queued events take three frames, as each phase gets its own.
  EXPECT_EQ(Next(), Phases{TouchPhase::Began});
  EXPECT_EQ(Next(), Phases{TouchPhase::Ended});
  EXPECT_EQ(Next(), Phases{TouchPhase::Began});
  EXPECT_EQ(in.Touches()[0].position, (engine::Vec2{50, 50}));
}

TEST_F(Frames, MultiTouchOffReportsOnlyTheFirstFinger) {
  in.Press(0, {1, 1});
  in.Press(1, {2, 2});
  EXPECT_EQ(Next().size(), 1u);
  EXPECT_EQ(in.Touches()[0].fingerId, 0);
  in.SetMultiTouchEnabled(true);
  EXPECT_EQ(Next().size(), 2u);
  in.Release(7, {0, 0});  // a finger never seen landing
  in.Cancel(1);
  // The unknown finger 7 adds no entry.
  EXPECT_EQ(Next(), (Phases{TouchPhase::Stationary, TouchPhase::Canceled}));
}

TEST(Stick, StaysWithinTheUnitCircle) {
  input::Input in;
  // Length 5 is scaled to 1, giving 3/5 and 4/5; the shorter vector below passes unchanged.
  in.SetStick({3, 4});
  EXPECT_NEAR(in.Stick().x, 0.6f, 1e-6);
  EXPECT_NEAR(in.Stick().y, 0.8f, 1e-6);
  in.SetStick({0.2f, -0.1f});
  EXPECT_EQ(in.Stick(), (engine::Vec2{0.2f, -0.1f}));
}
