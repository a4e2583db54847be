#include "world/item_zombie.h"

#include "characters/player_controller.h"
#include "characters/avatar_resources.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "platform/network.h"
#include "ui/sound_manager.h"
#include "world/object_arrow.h"

void Item_Zombie::Start() { Invoke("time15", kLifetimeSeconds); }

void Item_Zombie::time15() { engine::Destroy(&gameObject()); }

void Item_Zombie::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (!o.CompareTag(kPlayerTag) || o.Layer() != kPlayerLayer) return;
  Exe(o.GetComponent<Player_Controller>());
}

void Item_Zombie::Exe(Player_Controller* PC) {
  // A parked corpse is still the player's own zombie: only a living one takes the pickup.
  if (!PC || !PC->_mine || PC->AI || PC->_team != PlayerTeam::Zombie || !PC->Alive) return;
  Apply(*PC);
  engine::Destroy(&gameObject());
}

void Item_Zombie::Apply(Player_Controller& pc) {
  MainManager* mm = MainManager::MM();
  if (!mm) return;
  switch (Item) {
    case kCamera:
      if (mm->Camera) mm->Camera->AddZ = kCameraPullBack;
      if (mm->Sound) mm->Sound->PlayAudio(mm->Sound->Zombie_Item_Camera);
      break;
    case kArrow:
      if (const engine::Prefab* prefab = world().LoadPrefab(kArrowPath)) {
        engine::Vec3 at = pc.gameObject().Position() + engine::Vec3{0, 1, 0};
        engine::GameObject* arrow = world().Instantiate(*prefab, at, engine::Quat::Identity(), mm->L_ZombieItem.Get());
        if (arrow) arrow->SetLocalScale({kArrowScale, kArrowScale, kArrowScale});
      }
      break;
    case kSpeedUp:
      if (pc.pv) pc.pv->Rpc("SpeedUpEffect", network::Target::All);
      if (mm->Controll) mm->Controll->ZombieItemSpeed = kSpeedUpSeconds;
      break;
    default:
      break;
  }
}

const engine::MethodTable& Item_Zombie::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Item_Zombie>().Add("time15", &Item_Zombie::time15);
  return table;
}
