/*
 * Takes bottles from a contact or a timer to the area they leave, and burns avatars inside a fire
 * area. A bottle creates its area under the manager's L_ActiveItem and destroys itself; a fire
 * bottle also hands over its thrower's name and id, which are passed on with each burn. The fire
 * area's trigger is switched off and on by a repeating call, so avatars that stand still enter it
 * anew.
 */
#include "world/thrown_items.h"

#include <type_traits>

#include "core/avatar_contact.h"
#include "core/avatar_layers.h"
#include "core/main_manager.h"
#include "world/effect_lifetimes.h"
#include "world/effect_looks.h"
#include "world/stage_resources.h"

// The same number stands in two headers; changing one alone stops the build here.
static_assert(kFireSurfaceLayer == kLandLayer, "fire bottles burst on the stage's solid parts");

namespace {

constexpr float kBottleRadius = 0.1f;
constexpr float kBottleMass = 0.3f;
constexpr float kFireAreaSeconds = 5;
constexpr float kSmokeAreaSeconds = 8;

engine::GameObject* CreateArea(engine::World& world, const char* path, engine::Vec3 at) {
  MainManager* mm = MainManager::MM();
  const engine::Prefab* prefab = world.LoadPrefab(path);
  // Without a manager, its item root or the prefab there is no area; the bottle is destroyed all
  // the same.
  if (!mm || !mm->L_ActiveItem || !prefab) return nullptr;
  return world.Instantiate(*prefab, at, engine::Quat::Identity(), mm->L_ActiveItem.Get());
}

template <class Bottle>
void BuildBottle(engine::GameObject& root) {
  root.SetLayer(kBottleLayer);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetMass(kBottleMass);
  root.AddComponent<engine::SphereCollider>().SetRadius(kBottleRadius);
  root.AddComponent<Bottle>().rb = &body;
  DrawBottle(root, std::is_same_v<Bottle, Fire>);
}

}  // namespace

void Fire::Start() { Invoke("Des", kBurstSeconds); }

void Fire::OnCollisionEnter(engine::Collision& c) {
  // Other surfaces are ignored and leave the timer running.
  if (!c.gameObject || c.Layer() != kFireSurfaceLayer) return;
  Burst();
}

void Fire::Des() { Burst(); }

// One area per bottle, however many contacts come in the same step.
void Fire::Burst() {
  if (!coll) {
    // Set before the area is made, so a failed creation is not tried again.
    coll = true;
    engine::Vec3 at = gameObject().Position() + engine::Vec3{0, kAreaLift, 0};
    if (engine::GameObject* area = CreateArea(world(), kFireAreaPath, at)) {
      if (auto* trigger = area->GetComponent<FireTrigger>()) {
        trigger->FireName = Firename;
        trigger->FireID = Fireid;
      }
    }
  }
  engine::Destroy(&gameObject());
}

const engine::MethodTable& Fire::Methods() const {
  // The name must match the one given to Invoke, which has just that string to go by.
  static const engine::MethodTable table = engine::MethodTable::Of<Fire>().Add("Des", &Fire::Des);
  return table;
}

void FireTrigger::Start() { InvokeRepeating("Trd", kBlinkSeconds, kBlinkSeconds); }

void FireTrigger::Trd() {
  if (!BC) return;
  bool on = !BC->Enabled();
  // The set is emptied before the volume comes on, so the entries that follow count as new: on at
  // 0, off at 0.5, on again with fresh burns at 1 second.
  if (on) burnt_.clear();
  BC->SetEnabled(on);
}

void FireTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (!o.CompareTag(kPlayerTag) || round_state::EndScreen()) return;
  auto* pc = o.GetComponent<AvatarContact>();
  if (!pc || pc->ContactSide() != PlayerTeam::Zombie || !pc->OwnedHere()) return;
  // One burn per avatar each time the volume comes on, whatever number of its colliders enter.
  if (!burnt_.insert(pc).second) return;
  pc->Burn(FireName, FireID);
}

const engine::MethodTable& FireTrigger::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<FireTrigger>().Add("Trd", &FireTrigger::Trd);
  return table;
}

void Smoke::OnCollisionEnter(engine::Collision&) {
  if (!coll) {
    coll = true;
    engine::Vec3 p = gameObject().Position();
    // x and y follow the bottle but z is fixed: a contact at (3, 1, 0.4) puts the smoke at (3,
    // 1.5, -1.6).
    CreateArea(world(), kSmokeAreaPath, {p.x, p.y + kAreaLift, kAreaDepth});
  }
  engine::Destroy(&gameObject());
}

void RegisterThrownItems(engine::World& world) {
  engine::Physics& physics = engine::PhysicsOf(world);
  // The list holds the bottle layer itself, so bottles pass through one another too.
  for (int layer : {kPlayerLayer, kAvatarFootLayer, kLandSensorLayer, kBottleLayer, kStageEdgeLayer})
    physics.IgnoreLayerCollision(kBottleLayer, layer);
  world.RegisterPrefab(kFireBottlePath, BuildBottle<Fire>);
  world.RegisterPrefab(kSmokeBottlePath, BuildBottle<Smoke>);
  world.RegisterPrefab(kFireAreaPath, [](engine::GameObject& root) {
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize({1.6f, 1.2f, 1.6f});
    // Half the height of 1.2, so the volume rises from the area's origin instead of straddling it.
    box.SetCenter({0, 0.6f, 0});
    box.SetTrigger(true);
    root.AddComponent<FireTrigger>().BC = &box;
    root.AddComponent<DestroySec>().DesTime = kFireAreaSeconds;
    DrawFireArea(root);
  });
  world.RegisterPrefab(kSmokeAreaPath, [](engine::GameObject& root) {
    root.AddComponent<DestroySec>().DesTime = kSmokeAreaSeconds;
    DrawSmokeArea(root);
  });
}
