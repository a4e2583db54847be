#include "app/autoplay_actions.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay_taps.h"
#include "characters/avatar_motion.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/widgets.h"
#include "world/item.h"
#include "world/item_manager.h"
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
  return ThrowFire(world, pc) || Heal(world, pc) || FetchItem(world, pc);
}

void AutoplayActions::SeeOutcomes(Player_Controller& pc) {
  if (pick_.kind >= 0 && ItemsHeld() > pick_.heldBefore) {
    engine::LogInfo("autoplay: picked up a ", KindName(pick_.kind), ", ", ItemsHeld(), " held");
    pick_ = Pick();
  }
  if (healing_ && !ActionShown()) {
    healing_ = false;
    engine::LogInfo("autoplay: heal over, HP ", hpBeforeHeal_, " -> ", HealthOf(pc));
  }
}

// Survivors do not burn: the bottle goes down ahead of the avatar as it runs from the zombie,
// and the zombie that follows runs through the fire.
bool AutoplayActions::ThrowFire(engine::World& world, Player_Controller& pc) {
  if (SlotOf(kFireBottle) < 0 || !PlayPhaseRunning()) return false;
  engine::GameObject* zombie = ZombieOnFloor(pc);
  engine::GameObject& me = pc.gameObject();
  float dx = zombie ? zombie->Position().x - me.Position().x : 0;
  if (!zombie || std::abs(dx) > kChaseRange) return false;
  float away = dx > 0 ? -1.f : 1.f;
  Stick(away, 0);
  if (me.Forward().x * away < kFacing || !SlotsFree(pc)) return true;
  int flying = FireBottlesFlying();
  if (UseSlotOf(world, kFireBottle) && FireBottlesFlying() > flying) {
    thrown_ = true;
    auto* chaser = zombie->GetComponent<Player_Controller>();
    engine::LogInfo("autoplay: threw a fire bottle, running from ", chaser ? chaser->PlayerName : zombie->Name(), " ",
                    std::abs(dx), " behind");
  }
  return true;
}

bool AutoplayActions::Heal(engine::World& world, Player_Controller& pc) {
  int kind = SlotOf(kHeal) >= 0 ? kHeal : SlotOf(kStrongHeal) >= 0 ? kStrongHeal : -1;
  if (kind < 0 || !(thrown_ || HealthOf(pc) < Player_HP::kMaxHP)) return false;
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
  engine::GameObject* best = nullptr;
  for (engine::GameObject* o : mm->L_Item->Children()) {
    auto* item = o->GetComponent<Item>();
    if (!item || o == ignored_.Get() || std::abs(o->Position().y - me.y) > kFloorSpan) continue;
    bool heal = item->ItemType == kHeal || item->ItemType == kStrongHeal;
    bool wanted = item->ItemType == kFireBottle ? wantFire : heal && wantHeal;
    if (wanted && (!best || std::abs(o->Position().x - me.x) < std::abs(best->Position().x - me.x))) best = o;
  }
  if (!best) return false;
  float dx = best->Position().x - me.x, dz = best->Position().z - me.z;
  if (std::abs(dx) > kTapReach || std::abs(dz) > kTapReach) {
    Stick(dx, dz);
    return true;
  }
  Stick(0, 0);
  TapItem(world, *best);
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
  // The camera's screen is the reference one; the finger lands on the input's pixels.
  const input::Input& in = input::Current();
  engine::Vec2 point{shown.x * static_cast<float>(in.ScreenWidth()) / engine::Camera::kScreenWidth,
                     shown.y * static_cast<float>(in.ScreenHeight()) / engine::Camera::kScreenHeight};
  autoplay::TapScreen(world, point);
}

bool AutoplayActions::UseSlotOf(engine::World& world, int kind) {
  int slot = SlotOf(kind);
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  if (slot < 0 || !controll || !controll->HumanButtons) return false;
  widgets::Button* button = autoplay::ShownButton(controll->HumanButtons->Find(kSlotButtons[slot]));
  return button && autoplay::TapButton(world, *button);
}

engine::GameObject* AutoplayActions::ZombieOnFloor(const Player_Controller& pc) {
  MainManager* mm = MainManager::MM();
  if (!mm || !mm->L_Zombie) return nullptr;
  engine::Vec3 me = pc.gameObject().Position();
  engine::GameObject* nearest = nullptr;
  for (engine::GameObject* o : mm->L_Zombie->Children()) {
    auto* zombie = o->GetComponent<Player_Controller>();
    if (!zombie || !zombie->Alive || std::abs(o->Position().y - me.y) > kFloorSpan) continue;
    if (!nearest || std::abs(o->Position().x - me.x) < std::abs(nearest->Position().x - me.x)) nearest = o;
  }
  return nearest;
}
