#include "app/autoplay_actions.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay_taps.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/avatar_motion.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/widgets.h"
#include "world/item.h"
#include "world/item_manager.h"
#include "world/map_element.h"
#include "world/map_item.h"
#include "world/map_manager.h"
#include "world/thrown_items.h"

namespace {

enum Kind { kHeal = 0, kStrongHeal = 1, kFireBottle = 3 };
constexpr const char* kKindNames[kItemKindCount] = {"heal", "strong heal", "smoke bottle", "fire bottle"};
constexpr const char* kSlotButtons[ItemManager::kSlots] = {"ItemButton1", "ItemButton2"};

const char* KindName(int kind) { return kind >= 0 && kind < kItemKindCount ? kKindNames[kind] : "item"; }

// The slot holding the kind, or -1.
int SlotOf(int kind) {
  ItemManager* items = MainManager::Get(&MainManager::Item);
  if (!items) return -1;
  auto at = std::find(items->ItemList.begin(), items->ItemList.end(), kind);
  return at == items->ItemList.end() ? -1 : static_cast<int>(at - items->ItemList.begin());
}

size_t ItemsHeld() {
  ItemManager* items = MainManager::Get(&MainManager::Item);
  return items ? items->ItemList.size() : 0;
}

bool ActionShown() {
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  return controll && controll->ActionRunning();
}

int HealthOf(const Player_Controller& pc) { return pc.HP ? pc.HP->HP : 0; }
bool Regenerating(const Player_Controller& pc) { return pc.HP && pc.HP->Heal2; }

// A slot press now would do something: no action runs, the item cooldown is over, and the
// avatar is off the ladders, where a press only brings the "another action" alert.
bool SlotsFree(const Player_Controller& pc) {
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  return controll && controll->reItemtime <= 0 && !controll->ActionRunning() && pc.motionType != AvatarMotion::Ladder;
}

int FireBottlesFlying() {
  MainManager* mm = MainManager::MM();
  if (!mm || !mm->L_ActiveItem) return 0;
  int n = 0;
  for (engine::GameObject* o : mm->L_ActiveItem->Children()) n += o->GetComponent<Fire>() != nullptr;
  return n;
}

void Stick(float x, float y) { input::Current().SetStick({std::clamp(x, -1.f, 1.f), std::clamp(y, -1.f, 1.f)}); }

}  // namespace

bool AutoplayActions::Act(engine::World& world, Player_Controller& pc) {
  if (avatar_.Get() != &pc.gameObject()) {
    *this = AutoplayActions();
    avatar_ = &pc.gameObject();
  }
  SeeOutcomes(pc);
  if (healing_) {
    Stick(0, 0);  // the heal holds the avatar where it stands
    return true;
  }
  double now = world.Time();
  if (now < restUntil_) return false;
  bool steered = ThrowFire(world, pc) || Heal(world, pc) || FetchItem(world, pc);
  // Held against a wall, or long on a ladder that climbs no further, the avatar goes nowhere:
  // the walk has it for a while.
  engine::Vec3 at = pc.gameObject().Position();
  if (!steered || engine::Vec3::Distance(at, stuckAt_) > kStuckMove) {
    stuckAt_ = at;
    stuckSince_ = now;
  }
  if (pc.motionType != AvatarMotion::Ladder) ladderSince_ = now;
  if (now - stuckSince_ > kStuckSeconds || now - ladderSince_ > kLadderSeconds) restUntil_ = now + kRestSeconds;
  return steered && now >= restUntil_;
}

void AutoplayActions::SeeOutcomes(Player_Controller& pc) {
  if (pick_.kind >= 0 && ItemsHeld() > pick_.heldBefore) {
    engine::LogInfo("autoplay: picked up a ", KindName(pick_.kind), ", ", ItemsHeld(), " held");
    pick_ = Pick();
  }
  // The heal holds the avatar while its counter runs; a strong heal's health comes back after
  // that, over the regeneration, and the heal is reported once that is over too.
  if (healing_ && !ActionShown()) {
    healing_ = false;
    healUnreported_ = true;
  }
  if (healUnreported_ && !Regenerating(pc)) {
    healUnreported_ = false;
    engine::LogInfo("autoplay: heal over, HP ", hpBeforeHeal_, " -> ", HealthOf(pc));
  }
}

// Survivors do not burn: the bottle goes down ahead of the avatar as it runs from the zombie,
// and the zombie that follows runs through the fire.
bool AutoplayActions::ThrowFire(engine::World& world, Player_Controller& pc) {
  if (SlotOf(kFireBottle) < 0 || !PlayPhaseRunning()) return false;
  engine::GameObject* zombie = NearestZombie(pc);
  if (!zombie) return false;
  engine::GameObject& me = pc.gameObject();
  float dx = zombie->Position().x - me.Position().x, dy = zombie->Position().y - me.Position().y;
  if (std::abs(dy) > kFloorSpan) return Climb(pc, dy > 0);  // to the zombies' floor
  float away = dx > 0 ? -1.f : 1.f;
  if (std::abs(dx) > kRunFrom) {
    Stick(-away, 0);  // up to it, for it to give chase
    return true;
  }
  Stick(away, 0);
  if (me.Forward().x * away < kFacing || !SlotsFree(pc)) return true;
  int flying = FireBottlesFlying();
  if (UseSlotOf(world, kFireBottle) && FireBottlesFlying() > flying) {
    auto* chaser = zombie->GetComponent<Player_Controller>();
    engine::LogInfo("autoplay: threw a fire bottle, running from ", chaser ? chaser->PlayerName : zombie->Name(), " ",
                    std::abs(dx), " behind");
  }
  return true;
}

bool AutoplayActions::Heal(engine::World& world, Player_Controller& pc) {
  int kind = SlotOf(kHeal) >= 0 ? kHeal : SlotOf(kStrongHeal) >= 0 ? kStrongHeal : -1;
  if (kind < 0 || healUnreported_ || HealthOf(pc) >= Player_HP::kMaxHP) return false;
  if (!SlotsFree(pc)) return false;
  Stick(0, 0);
  hpBeforeHeal_ = HealthOf(pc);
  if (UseSlotOf(world, kind) && ActionShown()) {
    healing_ = true;
    engine::LogInfo("autoplay: heal with a ", KindName(kind), ", HP ", hpBeforeHeal_);
  }
  return true;
}

bool AutoplayActions::FetchItem(engine::World& world, Player_Controller& pc) {
  MainManager* mm = MainManager::MM();
  if (!mm || !mm->L_Item || ItemsHeld() >= ItemManager::kSlots) return false;
  bool wantFire = SlotOf(kFireBottle) < 0;
  bool wantHeal = SlotOf(kHeal) < 0 && SlotOf(kStrongHeal) < 0;
  engine::Vec3 me = pc.gameObject().Position();
  engine::GameObject* here = nullptr;  // the nearest wanted item on this floor
  bool below = false, above = false;   // a wanted item lies on a lower or a higher floor
  for (engine::GameObject* o : mm->L_Item->Children()) {
    auto* item = o->GetComponent<Item>();
    if (!item || o == ignored_.Get()) continue;
    bool heal = item->ItemType == kHeal || item->ItemType == kStrongHeal;
    if (!(item->ItemType == kFireBottle ? wantFire : heal && wantHeal)) continue;
    below = below || o->Position().y < me.y - kFloorSpan;
    above = above || o->Position().y > me.y + kFloorSpan;
    if (std::abs(o->Position().y - me.y) > kFloorSpan) continue;
    if (!here || std::abs(o->Position().x - me.x) < std::abs(here->Position().x - me.x)) here = o;
  }
  if (!here) return (below || above) && Climb(pc, above && !below);
  float dx = here->Position().x - me.x, dz = here->Position().z - me.z;
  if (pc.motionType == AvatarMotion::Ladder) {
    // At a ladder's end the stick still pushes along it, over the edge onto the floor.
    Stick(dx, here->Position().y - kItemLift > me.y ? 1.f : -1.f);
    return true;
  }
  if (std::abs(dx) > kTapReach || std::abs(dz) > kTapReach) {
    Stick(dx, dz);
    return true;
  }
  Stick(0, 0);
  TapItem(world, *here);
  return true;
}

bool AutoplayActions::Climb(Player_Controller& pc, bool up) {
  MainManager* mm = MainManager::MM();
  MapElement* level = mm && mm->Map ? mm->Map->CurruntMap.Get() : nullptr;
  if (!level) return false;
  engine::Vec3 me = pc.gameObject().Position();
  bool onLadder = pc.motionType == AvatarMotion::Ladder;
  if (!onLadder || !way_) {
    // A way down stands at the height of its floor; its ladder reaches the floor below.
    float floorBase = std::floor((me.y + kFloorSpan) / kStorey) * kStorey;
    float wayHeight = floorBase + (up ? kStorey : 0);
    way_.Reset();
    for (MapItem* piece : level->gameObject().GetComponentsInChildren<MapItem>()) {
      engine::GameObject* way = piece->Down.Get();
      if (!way || !way->ActiveInHierarchy() || std::abs(way->Position().y - wayHeight) > kFloorSpan) continue;
      if (!way_ || std::abs(way->Position().x - me.x) < std::abs(way_->Position().x - me.x)) way_ = way;
    }
  }
  if (!way_) return false;
  float dx = way_->Position().x - me.x;
  if (!onLadder && std::abs(dx) > kTapReach)
    Stick(dx, way_->Position().z - me.z);
  else
    Stick(dx * 2, up ? 1.f : -1.f);  // on the ladder: up or down it, keeping to the opening
  return true;
}

void AutoplayActions::TapItem(engine::World& world, engine::GameObject& item) {
  if (pick_.item.Get() != &item) pick_ = Pick{&item, item.GetComponent<Item>()->ItemType, ItemsHeld(), 0};
  if (++pick_.taps > kTapsPerItem) {
    engine::LogInfo("autoplay: the ", KindName(pick_.kind), " would not come with ", kTapsPerItem, " taps");
    ignored_ = &item;
    pick_ = Pick();
    return;
  }
  CameraControll* view = MainManager::Get(&MainManager::Camera);
  engine::Camera* camera = view ? view->cam.Get() : nullptr;
  if (!camera) return;
  engine::Vec3 shown = camera->WorldToScreenPoint(item.Position());
  if (shown.z <= 0) return;
  autoplay::TapScreen(world, {shown.x, shown.y});
}

bool AutoplayActions::UseSlotOf(engine::World& world, int kind) {
  int slot = SlotOf(kind);
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  if (slot < 0 || !controll || !controll->HumanButtons) return false;
  widgets::Button* button = autoplay::ShownButton(controll->HumanButtons->Find(kSlotButtons[slot]));
  return button && autoplay::TapButton(world, *button);
}

engine::GameObject* AutoplayActions::NearestZombie(const Player_Controller& pc) {
  MainManager* mm = MainManager::MM();
  if (!mm || !mm->L_Zombie) return nullptr;
  engine::Vec3 me = pc.gameObject().Position();
  // Floors first: a zombie one floor away is farther than any on this floor.
  auto away = [me](const engine::GameObject& o) {
    return std::abs(o.Position().y - me.y) * kFloorWeight + std::abs(o.Position().x - me.x);
  };
  engine::GameObject* nearest = nullptr;
  for (engine::GameObject* o : mm->L_Zombie->Children()) {
    auto* zombie = o->GetComponent<Player_Controller>();
    if (zombie && zombie->Alive && (!nearest || away(*o) < away(*nearest))) nearest = o;
  }
  return nearest;
}
