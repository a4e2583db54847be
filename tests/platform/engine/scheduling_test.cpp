// Calls by name and routines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

struct Ticker : Component {
  std::vector<double> calls;
  std::vector<int> received;
  // Stays -1 until Take has been called with a sender.
  int lastSender = -1;
  void Tick() { calls.push_back(world().Time()); }
  // The trailing CallInfo is supplied by the call itself and does not count as an argument:
  // callers pass only the number and the string.
  void Take(int a, const std::string& b, CallInfo info) {
    // Mixes both arguments into one number, so 2 and "abc" give 5 only if each arrived in its
    // place.
    received.push_back(a + static_cast<int>(b.size()));
    lastSender = info.sender;
  }
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<Ticker>().Add("Tick", &Ticker::Tick).Add("Take", &Ticker::Take);
    return t;
  }
};

// The members are initialized in this order and destroyed in reverse. The scope needs the world to
// exist, and it closes before the world goes.
struct Fixture : ::testing::Test {
  World world{"test"};
  World::Scope scope{world};
  Ticker& ticker = world.CreateObject("ticker").AddComponent<Ticker>();
};

}  // namespace

using Calls = Fixture;

TEST_F(Calls, RepeatingCallKeepsItsRhythmOverTenSeconds) {
  // First due at 1.0 and then every second, so ten seconds hold the due times 1 to 10.
  ticker.InvokeRepeating("Tick", 1.0, 1.0);
  world.RunFor(10.0);
  ASSERT_EQ(ticker.calls.size(), 10u);
  for (size_t i = 0; i < ticker.calls.size(); ++i) {
    // Each call lands in the first frame at or after its due time: never early, never a frame late.
    double due = 1.0 + static_cast<double>(i);
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(ticker.calls[i], due - 1e-9);
    EXPECT_LT(ticker.calls[i], due + World::kHeadlessFrame);
  }
}

TEST_F(Calls, ZeroDelayRepeatingCallRunsInTheFrameItWasScheduled) {
  ticker.InvokeRepeating("Tick", 0.0, 0.1);
  world.Step(World::kHeadlessFrame);
  ASSERT_EQ(ticker.calls.size(), 1u);
  // The call was due at 0, but the clock has already moved on by one frame when the timer pass
  // runs.
  EXPECT_DOUBLE_EQ(ticker.calls[0], World::kHeadlessFrame);
  world.RunFor(1.0 - World::kHeadlessFrame);
  // The due times count from the moment of scheduling, not from the first actual run, so the call
  // due at 1.0 still fits in.
  EXPECT_EQ(ticker.calls.size(), 11u);  // due at 0, 0.1, ..., 1.0
}

TEST_F(Calls, CancelAndIsInvoking) {
  ticker.Invoke("Tick", 0.5);
  ticker.InvokeRepeating("Tick", 0.2, 0.2);
  EXPECT_TRUE(ticker.IsInvoking("Tick"));
  EXPECT_FALSE(ticker.IsInvoking("Other"));
  // Removes both the single and the repeating call, since they share the name. IsInvoking without
  // a name then finds nothing pending at all.
  ticker.CancelInvoke("Tick");
  EXPECT_FALSE(ticker.IsInvoking());
  world.RunFor(1.0);
  EXPECT_TRUE(ticker.calls.empty());
  ticker.Invoke("NoSuchMethod", 0);  // refused with a log line
  EXPECT_FALSE(ticker.IsInvoking());
}

TEST_F(Calls, CallsDieWithTheirObjectButOutliveDeactivation) {
  ticker.InvokeRepeating("Tick", 0.1, 0.1);
  ticker.gameObject().SetActive(false);
  world.RunFor(0.35);
  // Due at 0.1, 0.2 and 0.3. Calls by name go on while the object is inactive, whereas routines
  // are stopped by it.
  EXPECT_EQ(ticker.calls.size(), 3u);
  // The ticker reference is dead after the next frame, so nothing may be read through it from here
  // on.
  world.Destroy(&ticker.gameObject());
  world.RunFor(1.0);  // must not touch the freed object (the sanitizers watch)
}

TEST_F(Calls, ArgumentsAreCheckedAgainstTheMethodAndTheSenderIsPassedOn) {
  // The 7 is the sender that Take stores.
  EXPECT_TRUE(ticker.CallMethod("Take", {Value(2), Value("abc")}, CallInfo{7, 0}));
  EXPECT_EQ(ticker.received, std::vector<int>{5});
  EXPECT_EQ(ticker.lastSender, 7);
  // Wrong count, wrong types, unknown name: refused, nothing called.
  EXPECT_FALSE(ticker.CallMethod("Take", {Value(2)}));
  // The count is right but the order is swapped: neither value is converted to the type the method
  // asks for.
  EXPECT_FALSE(ticker.CallMethod("Take", {Value("x"), Value(2)}));
  EXPECT_FALSE(ticker.CallMethod("Nope"));
  EXPECT_EQ(ticker.received.size(), 1u);
  // Called on the object instead of the component: it finds a component that lists the method.
  EXPECT_TRUE(ticker.gameObject().CallMethod("Tick"));
}

namespace {
Routine Steps(std::vector<std::string>& log, World& w) {
  log.push_back("first");
  co_await NextPhysicsStep();
  // The count is already 1 when the routine resumes, so the wait ends after the physics step and
  // not before it.
  log.push_back("physics@" + std::to_string(w.PhysicsStepCount()));
  co_await WaitSeconds(0.5);
  log.push_back("seconds");
}
Routine Forever(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}
}  // namespace

using Routines = Fixture;

TEST_F(Routines, FirstStepRunsInlineThenEachWait) {
  std::vector<std::string> log;
  // Runs up to the first wait inside this call, which is why "first" is in the log before any
  // frame.
  RoutineHandle h = ticker.StartRoutine("Steps", Steps(log, world));
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(ticker.IsRoutineRunning(h));
  world.Step(0.01);  // no physics step in this frame
  EXPECT_EQ(log.size(), 1u);
  // Together the two short frames reach one physics step, which resumes the routine.
  world.Step(0.01);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "physics@1");
  double started = world.Time();
  while (log.size() < 3 && world.Time() < 2) world.Step(World::kHeadlessFrame);
  EXPECT_GE(world.Time() - started, 0.5 - 1e-9);
  // The wait can only end on a frame, so up to two frames of lateness are allowed.
  EXPECT_LT(world.Time() - started, 0.5 + 2 * World::kHeadlessFrame);
  // The routine has run to its end, and its handle reads as not running without a stop.
  EXPECT_FALSE(ticker.IsRoutineRunning(h));
}

TEST_F(Routines, CopiesRunSideBySideAndStopByHandleByNameOrAll) {
  int a = 0, b = 0, c = 0;
  RoutineHandle ha = ticker.StartRoutine("Count", Forever(a));
  ticker.StartRoutine("Count", Forever(b));
  ticker.StartRoutine("Other", Forever(c));
  // Only the copies under the name count; "Other" does not.
  EXPECT_EQ(ticker.RunningRoutines("Count"), 2);
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(a, 2);
  // A handle stops a single copy: its twin under the same name goes on, so b reaches 3 while a
  // stays at 2.
  ticker.StopRoutine(ha);
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  // A name stops every copy that is still running under it and leaves "Other" alone.
  ticker.StopRoutine("Count");
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 4);
  ticker.StopAllRoutines();
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(c, 4);
}

TEST_F(Routines, DieWhenTheObjectIsSwitchedOffOrDestroyed) {
  int n = 0, m = 0;
  ticker.StartRoutine(Forever(n));
  ticker.gameObject().SetActive(false);
  // Switched on again before any frame passes, so n stays at the one inline step only because the
  // stop is immediate and final.
  ticker.gameObject().SetActive(true);
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(n, 1) << "switching off stops the routine for good";

  ticker.StartRoutine(Forever(m));
  world.Destroy(&ticker.gameObject());
  world.Step(World::kHeadlessFrame);
  // A second frame shows that the count no longer moves once the object is gone.
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(m, 2);  // the inline step and the destroy frame's step

  auto& off = world.CreateObject("off");
  off.SetActive(false);
  int k = 0;
  // The returned handle tests false, and the routine body is not entered at all, not even up to
  // its first wait.
  EXPECT_FALSE(off.AddComponent<Ticker>().StartRoutine(Forever(k)));
  EXPECT_EQ(k, 0) << "a switched-off object cannot start routines";
}

TEST_F(Routines, WaitUntilResumesWhenTheConditionHolds) {
  bool done = false;
  int stage = 0;
  // The coroutine reads its captures through the lambda object, so the lambda must be a named
  // local that outlives the routine. Calling a temporary would leave it dangling.
  auto wait = [&]() -> Routine {
    co_await WaitUntil([&] { return done; });
    stage = 1;
  };
  ticker.StartRoutine(wait());
  // The condition is asked repeatedly during this time, but stage stays 0 because it never holds.
  world.RunFor(0.5);
  EXPECT_EQ(stage, 0);
  done = true;
  world.Step(World::kHeadlessFrame);
  EXPECT_EQ(stage, 1);
}

namespace {

// Calls that schedule calls: each runs in the next frame at the earliest, and a repeating
// call at most once a frame, however small its period.
struct Rescheduler : Component {
  int calls = 0;
  int ticks = 0;
  void Again() {
    // Capped so that a runaway pass ends: the count shows it.
    if (++calls < 1000) Invoke("Again", 0);
  }
  // Starts the repeat from inside the timer pass, so the first Tick is due at once but has to wait
  // for the next frame.
  void StartRepeat() {
    ++calls;
    InvokeRepeating("Tick", 0, 1e-6);
  }
  void Tick() { ++ticks; }
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<Rescheduler>()
                                     .Add("Again", &Rescheduler::Again)
                                     .Add("StartRepeat", &Rescheduler::StartRepeat)
                                     .Add("Tick", &Rescheduler::Tick);
    return t;
  }
};

// One way of scheduling and the counts it must give after the stated number of equal frames.
struct TimerCase {
  const char* name;
  std::function<void(Rescheduler&)> schedule;
  double frameDelta;
  int frames;
  int calls;  // expected, of Again and StartRepeat
  int ticks;  // expected
};

class Timers : public ::testing::TestWithParam<TimerCase> {};

}  // namespace

TEST_P(Timers, RunAtMostOnceAFrameWhenScheduledFromTheirOwnPass) {
  const TimerCase& c = GetParam();
  World world;
  World::Scope scope(world);
  auto& r = world.CreateObject("r").AddComponent<Rescheduler>();
  c.schedule(r);
  // With InvokeZeroFromItself over three frames, Again runs once per frame and schedules itself
  // for the next, so calls is 3. A pass that also took newly added calls would run to the cap of
  // 1000 in the first frame.
  for (int i = 0; i < c.frames; ++i) world.Step(c.frameDelta);
  EXPECT_EQ(r.calls, c.calls);
  // RepeatingScheduledInThePass gives 2: frame 1 goes to StartRepeat, and Tick runs in frames 2
  // and 3.
  EXPECT_EQ(r.ticks, c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Timers,
    ::testing::Values(
        TimerCase{"InvokeZeroFromItself", [](Rescheduler& r) { r.Invoke("Again", 0); }, World::kHeadlessFrame, 3, 3, 0},
        TimerCase{"RepeatingTinyPeriod", [](Rescheduler& r) { r.InvokeRepeating("Tick", 0, 1e-6); },
                  World::kHeadlessFrame, 3, 0, 3},
        // Periods too short to move the due time past now at all: still once a frame.
        TimerCase{"RepeatingBelowTheClocksPrecision", [](Rescheduler& r) { r.InvokeRepeating("Tick", 0, 1e-19); },
                  World::kHeadlessFrame, 3, 0, 3},
        TimerCase{"RepeatingFarBelowTheClocksPrecision", [](Rescheduler& r) { r.InvokeRepeating("Tick", 0, 1e-300); },
                  World::kHeadlessFrame, 3, 0, 3},
        // Scheduled in frame 1's pass with no delay: first runs in frame 2.
        TimerCase{"RepeatingScheduledInThePass", [](Rescheduler& r) { r.Invoke("StartRepeat", 0); },
                  World::kHeadlessFrame, 3, 1, 2},
        // Frames longer than the period: one call each, the rhythm kept (due 0.1, 0.3, 0.6, 0.8).
        TimerCase{"RepeatingInLongFrames", [](Rescheduler& r) { r.InvokeRepeating("Tick", 0.1, 0.1); },
                  World::kMaxFrameDelta, 4, 0, 4}),
    [](const ::testing::TestParamInfo<TimerCase>& row) { return std::string(row.param.name); });

TEST_F(Calls, ATimerForAMethodWithParametersIsRefusedWithAnError) {
  std::vector<std::string> errors;
  world.SetLogSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  // A timer has no arguments to hand over, so a method with parameters is refused when it is
  // scheduled, not when it falls due. Both errors are logged before any frame runs.
  ticker.Invoke("Take", 0);
  ticker.InvokeRepeating("Take", 0.1, 0.1);
  EXPECT_FALSE(ticker.IsInvoking("Take"));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Take"), std::string::npos);
  world.RunFor(0.5);
  EXPECT_TRUE(ticker.received.empty());
}

namespace {
// Has the same method name as Ticker but takes a single string, so the arguments decide which
// component answers.
struct NamedTake : Component {
  std::vector<std::string> got;
  void Take(const std::string& s) { got.push_back(s); }
  const MethodTable& Methods() const override {
    static const MethodTable t = MethodTable::Of<NamedTake>().Add("Take", &NamedTake::Take);
    return t;
  }
};
}  // namespace

TEST_F(Calls, ACallByNameTriesTheNextComponentWhenTheArgumentsDoNotFit) {
  GameObject& o = ticker.gameObject();
  auto& named = o.AddComponent<NamedTake>();  // after the Ticker, whose Take wants (int, string)
  // The Ticker is tried first and refuses one argument where it wants two; the search then goes on
  // to this component.
  EXPECT_TRUE(o.CallMethod("Take", {Value("word")}));
  EXPECT_EQ(named.got, std::vector<std::string>{"word"});
  EXPECT_TRUE(ticker.received.empty());
  EXPECT_TRUE(o.CallMethod("Take", {Value(1), Value("ab")}));
  // 1 plus the length of "ab".
  EXPECT_EQ(ticker.received, std::vector<int>{3});
  EXPECT_FALSE(o.CallMethod("Take", {Value(1.5)}));  // fits neither
  EXPECT_EQ(named.got.size(), 1u);
}
