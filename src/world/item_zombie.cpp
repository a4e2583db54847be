/*
 * Gives a pickup a limited life and one use. Start schedules time15 to remove it; a touch before
 * that runs from OnTriggerEnter through Exe, which checks who is touching, to Apply, which carries
 * out the effect for the pickup's kind.
 */
#include "world/item_zombie.h"

#include "core/avatar_contact.h"
#include "core/avatar_layers.h"
#include "core/main_manager.h"
#include "platform/network.h"
#include "ui/sound_manager.h"
#include "world/object_arrow.h"

void Item_Zombie::Start() { Invoke("time15", kLifetimeSeconds); }

void Item_Zombie::time15() { engine::Destroy(&gameObject()); }

void Item_Zombie::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  // Tag and layer must both match; other colliders leave the pickup in place.
  if (!o.CompareTag(kPlayerTag) || o.Layer() != kPlayerLayer) return;
  Exe(o.GetComponent<AvatarContact>());
}

void Item_Zombie::Exe(AvatarContact* PC) {
  // A parked corpse is still the player's own zombie: only a living one takes the pickup.
  if (!PC || !PC->OwnedHere() || PC->IsBot() || PC->ContactSide() != PlayerTeam::Zombie || !PC->IsAlive()) return;
  Apply(*PC);
  // Destroyed after Apply, which still needs this component's kind and world.
  engine::Destroy(&gameObject());
}

void Item_Zombie::Apply(AvatarContact& pc) {
  MainManager* mm = MainManager::MM();
  if (!mm) return;
  switch (Item) {
    case kCamera:
      if (CameraView* camera = CurrentCamera()) camera->PullBack(kCameraPullBack);
      if (mm->Sound) mm->Sound->PlayAudio(mm->Sound->Zombie_Item_Camera);
      break;
    case kArrow:
      if (const engine::Prefab* prefab = world().LoadPrefab(kArrowPath)) {
        // The arrow starts one unit above the avatar's position, under L_ZombieItem rather than
        // under the pickup, which is about to be destroyed.
        engine::Vec3 at = pc.AvatarObject().Position() + engine::Vec3{0, 1, 0};
        engine::GameObject* arrow = world().Instantiate(*prefab, at, engine::Quat::Identity(), mm->L_ZombieItem.Get());
        if (arrow) arrow->SetLocalScale({kArrowScale, kArrowScale, kArrowScale});
      }
      break;
    case kSpeedUp:
      pc.AnnounceSpeedUp();
      if (LocalControls* controls = CurrentControls()) controls->SpeedUpZombie(kSpeedUpSeconds);
      break;
    default:
      break;
  }
}

const engine::MethodTable& Item_Zombie::Methods() const {
  // The name must stay equal to the string Start passes to Invoke.
  static const engine::MethodTable table = engine::MethodTable::Of<Item_Zombie>().Add("time15", &Item_Zombie::time15);
  return table;
}
