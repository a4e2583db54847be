#include "characters/combat_resources.h"

#include "characters/player_ai.h"
#include "characters/player_controller.h"
#include "platform/physics.h"
#include "world/effect_lifetimes.h"
#include "world/effect_looks.h"
#include "world/particle_system.h"
#include "world/stage_resources.h"

namespace {

// The probes stand clear of the floor under the bot and of the floor above it.
constexpr float kProbeHeight = 1;
const engine::Vec3 kProbeSize{0.4f, 0.8f, 0.4f};

AICollider& Probe(engine::GameObject& root, Player_AI& ai, const char* name, engine::Vec3 at) {
  engine::GameObject& probe = root.world().CreateObject(name, &root);
  probe.SetLayer(kBotProbeLayer);
  probe.SetLocalPosition(at);
  auto& box = probe.AddComponent<engine::BoxCollider>();
  box.SetTrigger(true);
  box.SetSize(kProbeSize);
  auto& feel = probe.AddComponent<AICollider>();
  feel.Ai = &ai;
  return feel;
}

void BuildBotAddOn(engine::GameObject& root) {
  auto& ai = root.AddComponent<Player_AI>();
  ai.Foward = &Probe(root, ai, "Foward", {0, kProbeHeight, 0.6f});
  // The side probes sit a little behind the bot, so that what blocks its way ahead does
  // not also block its ways aside.
  ai.Left = &Probe(root, ai, "Left", {-0.75f, kProbeHeight, -0.1f});
  ai.Right = &Probe(root, ai, "Right", {0.75f, kProbeHeight, -0.1f});
}

}  // namespace

void RegisterCombatResources(engine::World& world) {
  engine::Physics& physics = engine::PhysicsOf(world);
  physics.SetLayerName(kBotProbeLayer, kBotProbeLayerName);
  for (int layer = 0; layer < engine::kLayerCount; ++layer)
    physics.IgnoreLayerCollision(kBotProbeLayer, layer, layer != 0 && layer != kLandLayer);
  world.RegisterPrefab(Player_Controller::kAddAIPath, BuildBotAddOn);
  world.RegisterPrefab(kZombieSpeedUpEffectPath, [](engine::GameObject& root) {
    root.AddComponent<ParticleSystem>();
    root.AddComponent<DestroySec>().DesTime = kZombieSpeedUpSeconds;
    DrawSpeedUpEffect(root);
  });
}
