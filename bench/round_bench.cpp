// A whole round played headless and offline, as `horde --headless --autoplay` plays it: the
// local player and bots, 20 avatars in all, on the largest stage a 20-player room draws, from
// one wait phase to the next (the draw, the ready phase, play to the end of the clock, the end
// screen and the next stage; see bench/offline_round.h). Against it, in the same run, Bullet
// stepped directly (bench/bullet_baseline.h) with the round's own numbers of steps, rays and
// overlap tests, on two scenes: the old one, the static boxes all solid and one capsule per
// avatar where it began play; and the fair one, the round's own scene as play began (solid and
// trigger statics, the bodies with their solid parts, the triggers riding on them as ghost
// objects tested for overlap after each step). The fair one is what the round would cost if it
// did nothing but its physics and its queries, done by a careful direct user of Bullet.
//   round_s     wall seconds of the round         baseline_s  of the old baseline (median of 3)
//   ratio       round_s / baseline_s              fair_s      of the fair baseline (median of 3)
//   fair_ratio  round_s / fair_s (goal: within 2)
//   bullet_s    wall seconds the service spent in Bullet's step during the round
//   service_s   and in its own work around it: sync_s (the scene into Bullet, for steps and
//               queries), writeback_s (velocities in, poses out), contacts_s (touches matched
//               with the last step's), callbacks_s (delivery, the game's handlers included)
//   service_x   service_s / bullet_s
//   sim_s       simulated seconds of the round    realtime_x  sim_s / round_s
//   steps, rays, overlaps, boxes, avatars: what the round made and had
//   colliders, triggers, bodies: the service's scene as play began
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "bullet_baseline.h"
#include "offline_round.h"
#include "scene_shapes.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace bench_round;

constexpr int kAvatars = 20;           // the local player's and 19 bots
constexpr int kZombies = 5;            // about what the draw gives 20 users
constexpr double kRoundSeconds = 400;  // a round that runs past this is broken

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

engine::StepTimes Minus(const engine::StepTimes& a, const engine::StepTimes& b) {
  return {a.bullet - b.bullet, a.sync - b.sync, a.writeBack - b.writeBack, a.contacts - b.contacts,
          a.callbacks - b.callbacks};
}

struct RoundFigures {
  double wallSeconds = 0, simSeconds = 0;
  uint64_t steps = 0, rays = 0, overlaps = 0;
  engine::StepTimes times;
  std::vector<StaticBox> boxes;
  std::vector<Capsule> capsules;
  bench_scene::SceneShapes scene;
  std::string error;
};

RoundFigures PlayRound() {
  OfflineRound round(kAvatars, kZombies);
  RoundFigures f;
  f.error = round.Prepare();
  if (!f.error.empty()) return f;
  engine::World& w = round.World();
  f.boxes = StaticBoxes(w);
  engine::Physics& physics = engine::PhysicsOf(w);
  const engine::QueryCounts queries = physics.Queries();
  const engine::StepTimes times = physics.Times();
  const uint64_t steps = w.PhysicsStepCount();
  const double sim = w.RealTime();
  auto start = Clock::now();
  bool done = round.RunUntil([&] { return round.Waits() >= 2; }, kRoundSeconds);
  f.wallSeconds = Since(start);
  f.simSeconds = w.RealTime() - sim;
  f.steps = w.PhysicsStepCount() - steps;
  f.rays = physics.Queries().raycasts - queries.raycasts;
  f.overlaps = physics.Queries().overlaps - queries.overlaps;
  f.times = Minus(physics.Times(), times);
  f.capsules = round.Capsules();
  f.scene = round.SceneAtPlay();
  if (!done)
    f.error = "the round did not come back to a wait phase";
  else if (f.capsules.size() != kAvatars)
    f.error = "the round did not play with 20 avatars";
  return f;
}

// The old baseline: the static boxes, all solid, and one capsule body per avatar.
// Both builders return how many bodies they made.
int BuildBoxesAndCapsules(const RoundFigures& f, bench_bullet::BulletBaseline& bullet) {
  for (const StaticBox& b : f.boxes) bullet.AddStaticBox(b.center, b.size, b.rotation);
  for (const Capsule& c : f.capsules) bullet.AddCapsule(c.center, c.radius, c.height);
  return int(f.capsules.size());
}

// The fair baseline: the round's own scene, its triggers as ghost objects.
int BuildRoundScene(const RoundFigures& f, bench_bullet::BulletBaseline& bullet) {
  bench_scene::Build(f.scene, bullet);
  return int(f.scene.bodies.size());
}

using Builder = int (*)(const RoundFigures&, bench_bullet::BulletBaseline&);

// The round's physics done straight on Bullet: the same steps; after each the same share of
// rays (an avatar's ground check: 4 down from 2 above its feet) and overlaps (a bot's ladder
// probe), over the bodies in turn; the bodies run back and forth along x.
double BaselineSeconds(const RoundFigures& f, Builder build, int& sink) {
  bench_bullet::BulletBaseline bullet;
  const uint64_t bodies = build(f, bullet);
  auto start = Clock::now();
  uint64_t rays = 0, overlaps = 0, next = 0;
  for (uint64_t step = 1; step <= f.steps; ++step) {
    float vx = (step / 100) % 2 ? -3.f : 3.f;
    for (int k = 0; k < int(bodies); ++k) bullet.SetVelocity(k, {vx, bullet.Velocity(k).y, 0});
    bullet.Step();
    sink += bullet.SensorTouches();
    for (; rays < f.rays * step / f.steps; ++rays, ++next)
      sink += bullet.Raycast(bullet.Position(int(next % bodies)) + Vec3{0, 2, 0}, {0, -1, 0}, 4);
    for (; overlaps < f.overlaps * step / f.steps; ++overlaps, ++next)
      sink += bullet.OverlapSphere(bullet.Position(int(next % bodies)) + Vec3{0, 0.9f, 0}, 0.4f);
  }
  return Since(start);
}

// The medians of three runs of each baseline, interleaved: they are short, and a shared
// machine's noise shows.
struct Baselines {
  double old = 0, fair = 0;
};
Baselines BaselineMedians(const RoundFigures& f, int& sink) {
  double old[3], fair[3];
  for (int i = 0; i < 3; ++i) {
    old[i] = BaselineSeconds(f, BuildBoxesAndCapsules, sink);
    fair[i] = BaselineSeconds(f, BuildRoundScene, sink);
  }
  std::sort(std::begin(old), std::end(old));
  std::sort(std::begin(fair), std::end(fair));
  return {old[1], fair[1]};
}

void BM_WholeRound(benchmark::State& state) {
  RoundFigures f;
  Baselines baseline;
  int sink = 0;
  for (auto _ : state) {
    f = PlayRound();
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    baseline = BaselineMedians(f, sink);
    state.SetIterationTime(f.wallSeconds);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["round_s"] = f.wallSeconds;
  state.counters["baseline_s"] = baseline.old;
  state.counters["ratio"] = f.wallSeconds / baseline.old;
  state.counters["fair_s"] = baseline.fair;
  state.counters["fair_ratio"] = f.wallSeconds / baseline.fair;
  state.counters["bullet_s"] = f.times.bullet;
  state.counters["service_s"] = f.times.Service();
  state.counters["service_x"] = f.times.Service() / f.times.bullet;
  state.counters["sync_s"] = f.times.sync;
  state.counters["writeback_s"] = f.times.writeBack;
  state.counters["contacts_s"] = f.times.contacts;
  state.counters["callbacks_s"] = f.times.callbacks;
  state.counters["sim_s"] = f.simSeconds;
  state.counters["realtime_x"] = f.simSeconds / f.wallSeconds;
  state.counters["steps"] = double(f.steps);
  state.counters["rays"] = double(f.rays);
  state.counters["overlaps"] = double(f.overlaps);
  state.counters["boxes"] = double(f.boxes.size());
  state.counters["avatars"] = double(f.capsules.size());
  state.counters["colliders"] = f.scene.colliders;
  state.counters["triggers"] = f.scene.triggers;
  state.counters["bodies"] = double(f.scene.bodies.size());
}
BENCHMARK(BM_WholeRound)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
