// The physics service against Bullet used directly, on the same scene: 20 upright capsules
// running over a floor of static boxes. Each figure is measured on both in the same run, in
// alternating batches, and printed with their ratio (service / Bullet):
//   Step       one physics step
//   Ray        one ray down onto the floor
//   StepRays   one step, then 20 rays (a ground check per capsule)
//   MovedRay   one ray after an object without physics moved (the service looks over its
//              colliders' transform stamps once; Bullet has nothing to do)
//   StepRiders one step of capsules that carry trigger boxes (a ground sensor under the feet,
//              three probes around the body), with every tenth tile a trigger, and a handler
//              of trigger enters, stays and exits on each capsule; Bullet carries the triggers
//              as ghost objects moved with their bodies and tests their overlaps after the step;
//              reports: the service's callbacks a step, touches: Bullet's touching pairs a step
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bullet_baseline.h"
#include "platform/physics.h"

namespace {

using namespace engine;
using bench_bullet::BulletBaseline;

constexpr int kCapsules = 20;
constexpr int kColumns = 50;  // the floor runs along x, rows go into the depth
constexpr float kRadius = 0.4f, kHeight = 1.8f;

// The floor tile at index i: two sizes, both with their top at y = 0.
Vec3 TileSize(int i) { return i % 2 ? Vec3{2, 2, 2} : Vec3{2, 1, 2}; }
Vec3 TileCenter(int i) { return {2.f * float(i % kColumns), -TileSize(i).y / 2, 2.f * float(i / kColumns)}; }
Vec3 CapsuleStart(int k) { return {4.f * float(k) + 1, kHeight / 2 + 0.01f, 2.f * float(k % 2)}; }
// Rays fall between the capsules, so that they meet the floor.
Vec3 RayOrigin(int k) { return {4.f * float(k % kCapsules) + 3, 3, 2.f * float(k % 3)}; }
// The capsules run back and forth along x.
float RunVelocity(int step) { return (step / 100) % 2 ? -2.f : 2.f; }

// The scene with riders: every tenth tile is a trigger standing on the floor, and each capsule
// carries a ground sensor and three probes, in the body's space.
bool TriggerTile(int i) { return i % 10 == 5; }
struct Rider {
  Vec3 at, size;
};
constexpr Rider kRiders[] = {
    {{0, -kHeight / 2, 0}, {kRadius, 0.2f, kRadius}},  // under the feet
    {{0, 0.1f, 0.6f}, {0.4f, 0.8f, 0.4f}},             // ahead
    {{-0.75f, 0.1f, -0.1f}, {0.4f, 0.8f, 0.4f}},       // to the left
    {{0.75f, 0.1f, -0.1f}, {0.4f, 0.8f, 0.4f}},        // to the right
};
// A standing trigger tile: a box on the floor tile, reaching up through the capsules.
Vec3 TriggerTileCenter(int i) { return TileCenter(i) + Vec3{0, TileSize(i).y / 2 + 1, 0}; }
constexpr Vec3 kTriggerTileSize{2, 2, 2};

// Counts what a capsule's triggers report.
struct Feeler : Component {
  int* count = nullptr;
  void OnTriggerEnter(Collider&) override { ++*count; }
  void OnTriggerStay(Collider&) override { ++*count; }
  void OnTriggerExit(Collider&) override { ++*count; }
};

struct ServiceScene {
  World world;
  Physics& physics = PhysicsOf(world);
  std::vector<Rigidbody*> bodies;
  GameObject& marker = world.CreateObject("Marker");  // a name tag, a camera: no physics
  int steps = 0;

  int reports = 0;

  explicit ServiceScene(int boxes, bool riders = false) {
    for (int i = 0; i < boxes; ++i) {
      GameObject& o = world.CreateObject("Tile");
      o.SetPosition(TileCenter(i));
      o.AddComponent<BoxCollider>().SetSize(TileSize(i));
      if (!riders || !TriggerTile(i)) continue;
      GameObject& t = world.CreateObject("TriggerTile");
      t.SetPosition(TriggerTileCenter(i));
      auto& box = t.AddComponent<BoxCollider>();
      box.SetSize(kTriggerTileSize);
      box.SetTrigger(true);
    }
    for (int k = 0; k < kCapsules; ++k) {
      GameObject& o = world.CreateObject("Runner");
      o.SetPosition(CapsuleStart(k));
      auto& body = o.AddComponent<Rigidbody>();
      body.SetFreezeRotation(true);
      auto& capsule = o.AddComponent<CapsuleCollider>();
      capsule.SetRadius(kRadius);
      capsule.SetHeight(kHeight);
      bodies.push_back(&body);
      if (riders) AddRiders(o);
    }
  }
  void AddRiders(GameObject& runner) {
    runner.AddComponent<Feeler>().count = &reports;
    for (const Rider& r : kRiders) {
      GameObject& o = world.CreateObject("Sensor", &runner);
      o.SetLocalPosition(r.at);
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize(r.size);
      box.SetTrigger(true);
    }
  }
  void Step() {
    float vx = RunVelocity(steps++);
    for (Rigidbody* b : bodies) b->SetVelocity({vx, b->Velocity().y, 0});
    physics.OnPhysicsStep(world);
  }
  bool Ray(int k) { return physics.Raycast(RayOrigin(k), {0, -1, 0}, 5).has_value(); }
  bool MovedRay(int k) {
    marker.SetPosition({float(k), 0, 0});
    return Ray(k);
  }
};

struct BulletScene {
  BulletBaseline bullet;
  int steps = 0;
  int touches = 0;

  explicit BulletScene(int boxes, bool riders = false) {
    for (int i = 0; i < boxes; ++i) {
      bullet.AddStaticBox(TileCenter(i), TileSize(i));
      if (!riders || !TriggerTile(i)) continue;
      bench_bullet::Shape box;
      box.size = kTriggerTileSize;
      bullet.AddStatic(box, {TriggerTileCenter(i)}, true);
    }
    for (int k = 0; k < kCapsules; ++k) {
      int body = bullet.AddCapsule(CapsuleStart(k), kRadius, kHeight);
      if (!riders) continue;
      for (const Rider& r : kRiders) {
        bench_bullet::Shape box;
        box.size = r.size;
        bullet.AddPart(body, box, {r.at}, true);
      }
    }
  }
  void Step() {
    float vx = RunVelocity(steps++);
    for (int k = 0; k < kCapsules; ++k) bullet.SetVelocity(k, {vx, bullet.Velocity(k).y, 0});
    bullet.Step();
    touches += bullet.SensorTouches();
  }
  bool Ray(int k) { return bullet.Raycast(RayOrigin(k), {0, -1, 0}, 5); }
  bool MovedRay(int k) { return Ray(k); }
};

template <class Scene>
int StepOnce(Scene& s, int) {
  s.Step();
  return 1;
}
template <class Scene>
int RayOnce(Scene& s, int i) {
  return s.Ray(i) ? 1 : 0;
}
template <class Scene>
int RayAfterMove(Scene& s, int i) {
  return s.MovedRay(i) ? 1 : 0;
}
template <class Scene>
int StepThenRays(Scene& s, int) {
  s.Step();
  int hits = 0;
  for (int k = 0; k < kCapsules; ++k) hits += s.Ray(k);
  return hits;
}

// Runs `batch` operations on the scene and returns the seconds they took.
template <class Scene, class Op>
double TimeBatch(Scene& scene, Op op, int batch, int& sink) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < batch; ++i) sink += op(scene, i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <int (*ServiceOp)(ServiceScene&, int), int (*BulletOp)(BulletScene&, int)>
void Compare(benchmark::State& state, int batch, bool riders = false) {
  const int boxes = static_cast<int>(state.range(0));
  ServiceScene service(boxes, riders);
  BulletScene bullet(boxes, riders);
  for (int i = 0; i < 50; ++i) {  // the capsules come to rest on the floor
    service.Step();
    bullet.Step();
  }
  int sink = 0;
  double serviceSeconds = 0, bulletSeconds = 0;
  int64_t ops = 0;
  for (auto _ : state) {
    serviceSeconds += TimeBatch(service, ServiceOp, batch, sink);
    bulletSeconds += TimeBatch(bullet, BulletOp, batch, sink);
    ops += batch;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["service_us"] = serviceSeconds / double(ops) * 1e6;
  state.counters["bullet_us"] = bulletSeconds / double(ops) * 1e6;
  state.counters["ratio"] = serviceSeconds / bulletSeconds;
  if (riders) {
    state.counters["reports"] = double(service.reports) / double(service.steps);
    state.counters["touches"] = double(bullet.touches) / double(bullet.steps);
  }
}

void BM_Step(benchmark::State& s) { Compare<StepOnce<ServiceScene>, StepOnce<BulletScene>>(s, 20); }
void BM_Ray(benchmark::State& s) { Compare<RayOnce<ServiceScene>, RayOnce<BulletScene>>(s, 200); }
void BM_StepRays(benchmark::State& s) { Compare<StepThenRays<ServiceScene>, StepThenRays<BulletScene>>(s, 20); }
void BM_MovedRay(benchmark::State& s) { Compare<RayAfterMove<ServiceScene>, RayAfterMove<BulletScene>>(s, 200); }
void BM_StepRiders(benchmark::State& s) { Compare<StepOnce<ServiceScene>, StepOnce<BulletScene>>(s, 20, true); }
BENCHMARK(BM_Step)->Arg(200)->Arg(1000);
BENCHMARK(BM_Ray)->Arg(200)->Arg(1000);
BENCHMARK(BM_StepRays)->Arg(200)->Arg(1000);
BENCHMARK(BM_MovedRay)->Arg(200)->Arg(1000);
BENCHMARK(BM_StepRiders)->Arg(200)->Arg(1000);

}  // namespace
