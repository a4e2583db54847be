// The cost of one physics step with N boxes falling onto and resting on a floor.
#include <benchmark/benchmark.h>

#include "platform/physics.h"

namespace {

using namespace engine;

void BuildPile(World& w, int count) {
  GameObject& floor = w.CreateObject("Floor");
  floor.SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
  for (int i = 0; i < count; ++i) {
    GameObject& o = w.CreateObject("Box");
    o.SetPosition({2.f * float(i % 32) - 32, 0.5f + 1.1f * float(i / 1024), 2.f * float((i / 32) % 32) - 32});
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>().SetFreezeRotation(true);
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  World w;
  BuildPile(w, static_cast<int>(state.range(0)));
  w.Step(World::kFixedDeltaTime);  // the first sync builds every Bullet object
  for (auto _ : state) w.Step(World::kFixedDeltaTime);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(16)->Arg(128)->Arg(1024);

}  // namespace
