/*
 * Plays rewarded videos in a simulated world, where time passes by stepping frames, and compares
 * the events with an expected line of text. A script sets the outcome of a load; Load and Show
 * then start something whose result arrives in a callback during a later frame. The fixture's
 * callbacks write each event with its world time into one log, so a single string comparison
 * checks order, timing and repeats. The tests go from single outcomes to handlers that call back
 * into the video, and end with the lookup of the current world's service.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "platform/ads.h"

using ads::LoadError;
using ads::Outcome;
using ads::ShowResult;

namespace {
// The log prints times to one decimal, so a slip of a single frame is visible.
constexpr double kFrame = 0.1;
const char* const kUnit = "local-test-0000000000000000/0000000001";

const char* ErrorName(LoadError e) {
  switch (e) {
    case LoadError::Failed:
      return "failed";
    case LoadError::NoFill:
      return "nofill";
    case LoadError::InvalidRequest:
      return "invalid";
  }
  // Reached just for a value outside the enumerators; the switch has no default.
  return "?";
}

// A world with the ads service whose events are written down as "name@time".
class AdsTest : public testing::Test {
 protected:
  // The timing is 0.5 s to load, 5.0 s for a full video and 2.0 s until an early close. The
  // members are initialised in the order they are declared, so world must stay before service, and
  // service before video.
  AdsTest() : service(world.AddService<ads::Service>(world, ads::Timing{0.5, 5.0, 2.0})), video(service.Rewarded()) {
    video.onLoaded = [this] { Note("loaded"); };
    video.onFailedToLoad = [this](LoadError e) { Note(std::string("failed(") + ErrorName(e) + ")"); };
    video.onRewarded = [this] { Note("rewarded"); };
    video.onClosed = [this] { Note("closed"); };
  }
  void Note(const std::string& event) {
    std::ostringstream line;
    // Fixed notation with one decimal hides the rounding error that builds up from adding frames
    // of 0.1, which would break an exact string comparison.
    line << (log.empty() ? "" : " ") << event << '@' << std::fixed << std::setprecision(1) << world.RealTime();
    log += line.str();
  }
  void Run(double seconds) { world.RunFor(seconds, kFrame); }

  engine::World world;
  ads::Service& service;
  ads::RewardedVideo& video;
  std::string log;
};

struct OutcomeCase {
  const char* name;
  const char* appId;
  Outcome outcome;
  // Whether the load succeeds; it decides what Show must return as well.
  bool loads;
  const char* events;  // load at 0, show as soon as loaded (0.5), then 6 s more
};

class ScriptedOutcome : public AdsTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(ScriptedOutcome, LoadsAndPlaysAsScriptedWithEventsInOrderAndOnTime) {
  const OutcomeCase& c = GetParam();
  service.Initialize(c.appId);
  // The script must be in place before the load that uses it.
  service.Script({c.outcome});
  ASSERT_TRUE(video.Load(kUnit));
  EXPECT_TRUE(video.IsLoading());
  // Four frames stop one short of the 0.5 s load delay; the single frame after them completes it.
  Run(0.4);
  EXPECT_EQ(log, "") << "nothing before the load delay";
  Run(0.1);
  ASSERT_EQ(video.IsLoaded(), c.loads);
  // Called in the failing cases too: a failed load must leave nothing to show.
  EXPECT_EQ(video.Show(), c.loads ? ShowResult::Started : ShowResult::NotLoaded);
  EXPECT_EQ(video.IsShowing(), c.loads);
  // Ends at 6.5 s, past the 5.5 s at which a full video closes, so a late or doubled event would
  // still be logged.
  Run(6.0);
  EXPECT_EQ(log, c.events);
  EXPECT_FALSE(video.IsShowing());
  EXPECT_FALSE(video.IsLoaded());
}

// A full video runs 0.5 + 5.0 = 5.5 s and an early close comes at 0.5 + 2.0 = 2.5 s. With an empty
// app id the load is accepted but fails as invalid after the usual delay, although the script says
// Rewarded.
INSTANTIATE_TEST_SUITE_P(
    Ads, ScriptedOutcome,
    testing::Values(OutcomeCase{"Rewarded", "local-test-0000000000000000~0000000000", Outcome::Rewarded, true,
                                "loaded@0.5 rewarded@5.5 closed@5.5"},
                    OutcomeCase{"RewardedAfterClose", "local-test-0000000000000000~0000000000",
                                Outcome::RewardedAfterClose, true, "loaded@0.5 closed@5.5 rewarded@5.5"},
                    OutcomeCase{"ClosedEarly", "local-test-0000000000000000~0000000000", Outcome::ClosedEarly, true,
                                "loaded@0.5 closed@2.5"},
                    OutcomeCase{"LoadFails", "local-test-0000000000000000~0000000000", Outcome::LoadFails, false,
                                "failed(failed)@0.5"},
                    OutcomeCase{"NoFill", "local-test-0000000000000000~0000000000", Outcome::NoFill, false,
                                "failed(nofill)@0.5"},
                    OutcomeCase{"NotInitialised", "", Outcome::Rewarded, false, "failed(invalid)@0.5"}),
    [](const testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.name); });

class Initialised : public AdsTest {
 protected:
  Initialised() { service.Initialize("local-test-0000000000000000~0000000000"); }
};

TEST_F(Initialised, EventsComeFromALaterFrameNeverFromTheCallThatCausedThem) {
  // With all delays at zero nothing but the frame rule separates a call from its event.
  service.SetTiming({0, 0, 0});
  // Replaces the fixture's handler, so it has to write the event down itself.
  video.onLoaded = [this] {
    Note("loaded");
    EXPECT_EQ(video.Show(), ShowResult::Started);
  };
  video.Load(kUnit);
  EXPECT_EQ(log, "");
  world.Step(kFrame);
  EXPECT_EQ(log, "loaded@0.1") << "the show started by the handler ends in the next frame";
  world.Step(kFrame);
  EXPECT_EQ(log, "loaded@0.1 rewarded@0.2 closed@0.2");
}

TEST_F(Initialised, CountsDownAndASkipClosesOnTheNextFrameWithoutReward) {
  video.Load(kUnit);
  Run(0.5);
  video.Show();
  Run(1.0);
  // Shown at 0.5 and now at 1.5, so 5.0 - 1.0 = 4.0 s remain. The tolerance allows for summed
  // frame times.
  EXPECT_NEAR(video.SecondsLeft(), 4.0, 1e-6);
  video.Skip();
  EXPECT_TRUE(video.IsShowing()) << "closing is reported in a frame, not inside Skip";
  Run(0.1);
  EXPECT_EQ(log, "loaded@0.5 closed@1.6");
  EXPECT_EQ(video.SecondsLeft(), 0);
  // Runs to 6.6 s, past the 5.5 s at which the unskipped video would have paid its reward.
  Run(5.0);
  EXPECT_EQ(log, "loaded@0.5 closed@1.6") << "no late reward";
}

TEST_F(Initialised, RefusesShowsWithoutAVideoOrOverOneOnScreenAndSecondLoads) {
  EXPECT_EQ(video.Show(), ShowResult::NotLoaded);
  ASSERT_TRUE(video.Load(kUnit));
  EXPECT_FALSE(video.Load(kUnit)) << "one load at a time";
  EXPECT_EQ(video.Show(), ShowResult::NotLoaded) << "still loading";
  Run(0.5);
  EXPECT_FALSE(video.Load(kUnit)) << "a loaded video is kept";
  ASSERT_EQ(video.Show(), ShowResult::Started);
  // This load starts at 0.5 while the first video plays, and is done at 1.0. Loading and showing
  // are therefore separate states that can overlap.
  ASSERT_TRUE(video.Load(kUnit)) << "the next video may load behind the one on screen";
  Run(0.5);
  ASSERT_TRUE(video.IsLoaded());
  EXPECT_EQ(video.Show(), ShowResult::AlreadyShowing);
  // Runs to 6.0 s. The first video still ends at 5.5, so the refused show at 1.0 did not restart
  // its clock.
  Run(5.0);
  EXPECT_EQ(log, "loaded@0.5 loaded@1.0 rewarded@5.5 closed@5.5") << "the first video played on, once";
  EXPECT_TRUE(video.IsLoaded()) << "the refused show left the next video in place";
}

TEST_F(Initialised, ScriptIsUsedOnePerLoadInOrderThenVideosAreWatchedToTheEnd) {
  service.Script({Outcome::NoFill, Outcome::ClosedEarly});
  // Like the game: each close (or failure) asks for the next video.
  video.onClosed = [this] {
    Note("closed");
    video.Load(kUnit);
  };
  video.onLoaded = [this] {
    Note("loaded");
    video.Show();
  };
  video.onFailedToLoad = [this](LoadError e) {
    Note(std::string("failed(") + ErrorName(e) + ")");
    // Checked before the next Load, because that call clears the error.
    EXPECT_EQ(video.LastLoadError(), e);
    video.Load(kUnit);
  };
  video.Load(kUnit);
  Run(9.0);
  // The first load fails at 0.5. The second is loaded at 1.0 and closes early 2.0 s later. The
  // script is then used up, so the third, loaded at 3.5, plays its full 5.0 s to 8.5, and the
  // fourth is loaded at 9.0.
  EXPECT_EQ(log, "failed(nofill)@0.5 loaded@1.0 closed@3.0 loaded@3.5 rewarded@8.5 closed@8.5 loaded@9.0");
  EXPECT_EQ(video.LastLoadError(), std::nullopt) << "cleared by the next load";
}

TEST(AdsCurrent, IsTheCurrentWorldsServiceOrNull) {
  engine::World bare;
  engine::World::Scope outer(bare);
  EXPECT_EQ(ads::Current(), nullptr);
  engine::World world;
  auto& service = world.AddService<ads::Service>(world);
  // Scopes nest: the newer one makes its world current in place of the bare one, which has no ads
  // service. It is declared after the world, so it ends before that world is destroyed.
  engine::World::Scope inner(world);
  EXPECT_EQ(ads::Current(), &service);
}

}  // namespace
