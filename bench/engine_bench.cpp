// The cost of the engine's frame loop: components stepped, timers and routines resumed.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

// Times one simulated second of a world whose objects each move, run a repeating timer and resume
// a coroutine at every physics step. Ping is found by name through the method table and does
// nothing, so the engine's own dispatch makes up most of the work.
struct Mover : engine::Component {
  float t = 0;
  void FixedUpdate() override { t += 0.02f; }
  void Update() override { gameObject().SetLocalPosition({t, 0, 0}); }
  void Ping() {}
  const engine::MethodTable& Methods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<Mover>().Add("Ping", &Mover::Ping);
    return table;
  }
};

engine::Routine Waiter() {
  // Never finishes, so the routine is still there to resume however many iterations run.
  for (;;) co_await engine::NextPhysicsStep();
}

void BM_SimulatedSecond(benchmark::State& state) {
  engine::World world;
  engine::World::Scope scope(world);
  for (int i = 0; i < state.range(0); ++i) {
    auto& m = world.CreateObject("m").AddComponent<Mover>();
    m.InvokeRepeating("Ping", 0.1, 0.1);
    m.StartRoutine(Waiter());
  }
  for (auto _ : state) world.RunFor(1.0);
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedSecond)->Arg(100)->Arg(1000);

}  // namespace
