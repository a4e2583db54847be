// The frame of a game client in play, headless: everything it does besides drawing (the
// avatars' components, animators, timers and routines, the physics, the match, the interface
// and the network's offline room). Two clients are brought to the same round on the same stage
// (see bench/offline_round.h): one with 20 avatars, the baseline with 2 (the player's and one
// zombie bot, the fewest a round goes on with), and they step frames in alternating batches.
// Their difference is what the 18 more avatars cost; the rest is what the client pays anyway.
//   frame_us_20, frame_us_2  microseconds per frame     ratio  frame_us_20 / frame_us_2
//   per_avatar_us            (frame_us_20 - frame_us_2) / 18
//   fixed_us                 frame_us_2 less its two avatars: the client without avatars
//   budget_pct               frame_us_20 as a share of a 60 Hz frame (16.7 ms)
#include <benchmark/benchmark.h>

#include <chrono>

#include "offline_round.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace bench_round;

constexpr int kBatch = 60;           // frames: a second of play
constexpr double kPlayedBefore = 3;  // seconds of play before the measurement: all has started

double TimeFrames(OfflineRound& round) {
  auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) round.Frame();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string ReachPlay(OfflineRound& round) {
  std::string error = round.Prepare();
  if (!error.empty()) return error;
  if (!round.RunUntil([&] { return round.Plays() >= 1; }, kSetupSeconds)) return "no play phase began";
  round.RunUntil([] { return false; }, kPlayedBefore);
  return {};
}

void BM_ClientFrame(benchmark::State& state) {
  OfflineRound full(20, 5), sparse(2, 1);
  for (OfflineRound* round : {&full, &sparse})
    if (std::string error = ReachPlay(*round); !error.empty()) return state.SkipWithError(error.c_str());
  if (full.Capsules().size() != 20 || sparse.Capsules().size() != 2)
    return state.SkipWithError("the rounds did not play with 20 and 2 avatars");
  double fullSeconds = 0, sparseSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    fullSeconds += TimeFrames(full);
    sparseSeconds += TimeFrames(sparse);
    frames += kBatch;
  }
  if (full.Plays() != 1 || sparse.Plays() != 1 || full.Waits() != 1 || sparse.Waits() != 1)
    return state.SkipWithError("a round ended while it was measured");
  const double a = fullSeconds / double(frames) * 1e6, b = sparseSeconds / double(frames) * 1e6;
  const double perAvatar = (a - b) / 18;
  state.counters["frame_us_20"] = a;
  state.counters["frame_us_2"] = b;
  state.counters["ratio"] = a / b;
  state.counters["per_avatar_us"] = perAvatar;
  state.counters["fixed_us"] = b - 2 * perAvatar;
  state.counters["budget_pct"] = a / (1e6 / 60) * 100;
}
// 40 batches: 40 s of play on each client, well inside the round's clock.
BENCHMARK(BM_ClientFrame)->Iterations(40)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
