// Building a stage from its layout text, for each stage type at the largest shape a room
// draws (3 pieces wide, 5 floors and the roof: 18 pieces), from the committed pieces in
// assets/stage. Each type is measured in one run, in alternating batches:
//   draw        the master's DescribeStage: the pieces and openings drawn, the text written
//   build       a client's MapGenerate of that text: the pieces placed, openings and walls set
//   bodies      the first physics step after the build, which makes the stage's Bullet objects
//   round_trip  ReadMapLayout then WriteMapLayout of the text (the baseline of the figures)
// and printed in microseconds with build and bodies as multiples of the round trip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/engine.h"
#include "world/map_element.h"
#include "world/map_layout.h"
#include "world/stage_builder.h"
#include "world/stage_resources.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr StageShape LargestShape(int type) { return {type, 5, 3}; }

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct StageWorld {
  engine::World world{"stage-bench", 9};
  engine::World::Scope scope{world};
  bool ready = RegisterStageResources(world);
  // The level object's own first frame finds no creation data and logs a refusal.
  StageWorld() {
    world.SetLogSink([](engine::LogLevel, const std::string&) {});
  }
};

// One level built and torn down again; returns the seconds of the build and of the first
// physics step after it.
std::pair<double, double> BuildOnce(engine::World& world, const std::string& text, size_t& pieces) {
  auto start = Clock::now();
  auto& level = world.CreateObject("Level").AddComponent<MapElement>();
  level.MapGenerate(text);
  double build = Since(start);
  start = Clock::now();
  world.Step(engine::World::kFixedDeltaTime);
  double bodies = Since(start);
  pieces = level.gameObject().ChildCount();
  engine::Destroy(&level.gameObject());
  world.Step(engine::World::kFixedDeltaTime);
  return {build, bodies};
}

void BM_StageFromText(benchmark::State& state) {
  StageWorld stage;
  const int type = static_cast<int>(state.range(0));
  if (!stage.ready) return state.SkipWithError("the stage pieces of assets/stage did not load");
  auto text = DescribeStage(stage.world, stage.world.Rng(), LargestShape(type));
  if (!text) return state.SkipWithError("the stage builder could not describe the stage");
  double draw = 0, build = 0, bodies = 0, roundTrip = 0;
  size_t pieces = 0;
  size_t sink = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    auto drawn = DescribeStage(stage.world, stage.world.Rng(), LargestShape(type));
    draw += Since(start);
    sink += drawn ? drawn->size() : 0;
    auto [b, p] = BuildOnce(stage.world, *text, pieces);
    build += b;
    bodies += p;
    start = Clock::now();
    auto layout = ReadMapLayout(*text);
    sink += layout ? WriteMapLayout(*layout).size() : 0;
    roundTrip += Since(start);
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations());
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["text_bytes"] = static_cast<double>(text->size());
  state.counters["draw_us"] = draw / n * 1e6;
  state.counters["build_us"] = build / n * 1e6;
  state.counters["bodies_us"] = bodies / n * 1e6;
  state.counters["round_trip_us"] = roundTrip / n * 1e6;
  state.counters["build_per_round_trip"] = build / roundTrip;
  state.counters["bodies_per_round_trip"] = bodies / roundTrip;
}
BENCHMARK(BM_StageFromText)->DenseRange(0, kMaxStageType)->Unit(benchmark::kMicrosecond);

}  // namespace
