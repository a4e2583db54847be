#include "world/item_resources.h"

#include <string>

#include "platform/physics.h"
#include "platform/widgets.h"
#include "world/effect_lifetimes.h"
#include "world/effect_looks.h"
#include "world/get_item_delete.h"
#include "world/item.h"
#include "world/item_looks.h"
#include "world/item_zombie.h"
#include "world/object_arrow.h"
#include "world/particle_system.h"
#include "world/thrown_items.h"

namespace {

// Floor items are triggers: the pick-up ray and the remover find them, and nothing bumps them.
// The volume is an upright capsule around the whole drawn look as it turns and bobs, so that a
// tap anywhere on what the player sees reaches it, and round, so that the pick point in front
// of it lies as close to the item at any turn of the item itself.
void BuildFloorItemBody(engine::GameObject& root) {
  root.SetLayer(kItemLayer);
  DrawnReach reach = MeasureDrawnLook(root);
  auto& volume = root.AddComponent<engine::CapsuleCollider>();
  volume.SetRadius(reach.radius);
  volume.SetHeight(reach.high - reach.low + 2 * reach.radius);  // the caps wholly above and below
  volume.SetCenter({0, (reach.low + reach.high) / 2, 0});
  volume.SetTrigger(true);
}

void RegisterFloorItems(engine::World& world) {
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    world.RegisterPrefab(kFloorItemPrefix + std::to_string(kind), [kind](engine::GameObject& root) {
      DrawFloorItem(root, kind);
      BuildFloorItemBody(root);
      root.AddComponent<Item>().ItemType = kind;
      if (kind <= 1) root.AddComponent<Item_Heal>();
    });
    world.RegisterPrefab(kItemIconPrefix + std::to_string(kind), [kind](engine::GameObject& root) {
      // A unit sprite: the inventory's scale alone gives the icon its size on screen.
      auto& icon = root.AddComponent<widgets::Sprite>();
      icon.SetSpriteName("Item" + std::to_string(kind));
      icon.SetMinSize(1, 1);
      icon.SetSize(1, 1);
      icon.SetDepth(kItemIconDepth);
    });
  }
  world.RegisterPrefab(kZombieItemPath, [](engine::GameObject& root) {
    DrawZombiePlaceholder(root);
    BuildFloorItemBody(root);
  });
}

// The local zombie's pickups: triggers the avatar's body walks into; the kind is the path's.
void RegisterZombiePickups(engine::World& world) {
  for (int kind = 0; kind < kZombiePickupKinds; ++kind) {
    world.RegisterPrefab(kZombiePickupPrefix + std::to_string(kind), [kind](engine::GameObject& root) {
      auto& box = root.AddComponent<engine::BoxCollider>();
      box.SetSize({0.6f, 0.6f, 0.6f});
      box.SetTrigger(true);
      root.AddComponent<Item_Zombie>().Item = kind;
      DrawZombiePickup(root, kind);
    });
  }
  world.RegisterPrefab(Item_Zombie::kArrowPath, [](engine::GameObject& root) {
    root.AddComponent<Object_Arrow>();
    DrawSurvivorArrow(root);
  });
}

// Triggers meet only where a body is involved: the remover carries a kinematic one.
void RegisterItemRemover(engine::World& world) {
  world.RegisterPrefab(kItemRemoverPath, [](engine::GameObject& root) {
    root.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(kItemRemoverRadius);
    sphere.SetTrigger(true);
    root.AddComponent<GetItemDelete>();
    root.AddComponent<DestroySec>().DesTime = kItemRemoverSeconds;
  });
}

}  // namespace

void RegisterItemResources(engine::World& world) {
  engine::PhysicsOf(world).SetLayerName(kItemLayer, kItemLayerName);
  RegisterFloorItems(world);
  RegisterItemRemover(world);
  RegisterZombiePickups(world);
  RegisterThrownItems(world);
  world.RegisterPrefab(kHitEffectPath, [](engine::GameObject& root) {
    auto& timer = root.AddComponent<Effect_GCTimer>();
    timer.PS = &root.AddComponent<ParticleSystem>();
    DrawHitEffect(root);
  });
}

void RegisterEmoticonResource(engine::World& world, int number) {
  world.RegisterPrefab(kEmoticonPrefix + std::to_string(number), [number](engine::GameObject& root) {
    auto& particles = root.AddComponent<ParticleSystem>();
    root.AddComponent<Des_Emo>().PS = &particles;
    DrawEmoticon(root, number);
  });
}
