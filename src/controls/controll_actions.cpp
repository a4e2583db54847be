// The local survivor's actions: tapping floor items, the two item slots, the emoticon panel
// and the spectator's follow button.
#include <cmath>

#include "controls/action_sounds.h"
#include "controls/avatar_parts.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/network.h"
#include "ui/sound_manager.h"
#include "world/item.h"
#include "world/item_manager.h"
#include "world/map_element.h"
#include "world/map_manager.h"

namespace {

constexpr float kPickRayLength = 20;
constexpr float kPickInFront = 0.1f;  // the pick point stands this far before the hit surface
constexpr float kPickReach = 2;
constexpr int kPickUpMotion = 5;
constexpr float kItemCooldown = 3;
constexpr float kEmoticonCooldown = 8;
constexpr double kEmoticonPanelSeconds = 5;
constexpr double kLeastEmoticonGap = 0.5;
constexpr float kThrowHeight = 1.2f;
constexpr float kThrowAhead = 0.1f;
enum ItemKind { kHealItem = 0, kStrongHealItem = 1, kSmokeItem = 2, kFireItem = 3 };

float ScreenDistance(engine::Vec3 a, engine::Vec2 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// A tap is a touch that ends less than pickRange pixels from where it began, so a longer drag
// picks nothing. Zombies and dead avatars cannot pick up items.
void ControllManager::Update() {
  Player_Controller* pc = Avatar();
  if (!pc || !pc->Alive || controls::IsZombie(*pc)) return;
  const std::vector<input::Touch>& touches = input::Current().Touches();
  if (touches.empty()) return;
  const input::Touch& touch = touches.back();  // only the last finger down counts
  if (touch.phase == input::TouchPhase::Began) tb = {touch.position.x, touch.position.y, 0};
  if (touch.phase == input::TouchPhase::Ended && ScreenDistance(tb, touch.position) < pickRange)
    Hit(touch.position.x, touch.position.y, 0);
}

void ControllManager::Hit(float x, float y, float) {
  Player_Controller* pc = Avatar();
  MainManager* mm = MainManager::MM();
  if (!pc || !mm || pc->motionType != AvatarMotion::none || !mm->Camera || !mm->Camera->cam) return;
  engine::Ray ray = mm->Camera->cam->ScreenPointToRay({x, y});
  auto hit = engine::PhysicsOf(world()).Raycast(ray.origin, ray.direction, kPickRayLength, itemPickLayer);
  if (!hit || !hit->collider) return;
  // The point lies 0.1 before the hit surface and serves twice: for the reach test from the avatar
  // and as the place sent to the other clients.
  engine::Vec3 p = ray.GetPoint(hit->distance - kPickInFront);
  if (engine::Vec3::Distance(p, pc->gameObject().Position()) >= kPickReach) return;
  ItemManager* items = mm->Item.Get();
  // Tested before the hit object is known to be an item, so with full slots any hit within reach
  // on the pick layer gives the alert.
  if (items && items->ItemList.size() >= ItemManager::kSlots) {
    Alert("item_full");
    return;
  }
  auto* item = hit->collider->gameObject().GetComponent<::Item>();
  if (!item || !items) return;
  items->addItem(item->ItemType);
  // GravityState writes the motion type's own number back at the next physics step, so this value
  // is held only briefly.
  if (animation::Animator* ani = controls::AnimatorOf(*pc)) ani->SetInteger("MotionType", kPickUpMotion);
  engine::Destroy(&item->gameObject());
  controls::PlayActionSound(&SoundManager::PickupSound);
  MapElement* map = mm->Map ? mm->Map->CurruntMap.Get() : nullptr;
  // Sent to the others only, as this client has already destroyed its own copy.
  if (map && map->pv) map->pv->Rpc("getItemDelete", network::Target::Others, {p});
}

void ControllManager::ItemUse1() { ItemUse(0); }

void ControllManager::ItemUse2() { ItemUse(1); }

void ControllManager::ItemReload() { reItemtime = kItemCooldown; }

// A running action or a ladder is answered with an alert, while a pending cooldown or a decided
// round is refused silently.
void ControllManager::ItemUse(int slot) {
  Player_Controller* pc = Avatar();
  if (!pc || !pc->Alive) return;
  if (ActionRunning() || pc->motionType == AvatarMotion::Ladder) {
    Alert("another_action");
    return;
  }
  RoundState* round = CurrentRound();
  if (reItemtime > 0 || (round && round->EndDecided())) return;
  // The wait starts before the slot is looked at, so pressing an empty slot costs 3 s too.
  reItemtime = kItemCooldown;
  ItemManager* items = MainManager::Get(&MainManager::Item);
  if (!items || slot < 0 || static_cast<size_t>(slot) >= items->ItemList.size()) return;
  switch (items->ItemList[static_cast<size_t>(slot)]) {
    case kHealItem:
      Heal(slot);
      break;
    case kStrongHealItem:
      Heal2(slot);
      break;
    case kSmokeItem:
      Throw(*pc, "throw_smoke", slot);
      break;
    case kFireItem:
      Throw(*pc, "throw_fire", slot);
      break;
    default:
      break;
  }
}

void ControllManager::Throw(Player_Controller& pc, const char* call, int slot) {
  engine::GameObject& avatar = pc.gameObject();
  engine::Vec3 up = avatar.Rotation() * engine::Vec3{0, 1, 0};
  engine::Vec3 forward = avatar.Forward();
  // The offsets follow the avatar's own axes: standing upright at (4, 0, 0) and facing +x, it
  // throws from (4.1, 1.2, 0).
  engine::Vec3 origin = avatar.Position() + up * kThrowHeight + forward * kThrowAhead;
  // Both vectors travel as one list argument, and the target includes this client, so its own
  // throw arrives by the same call.
  if (pc.pv) pc.pv->Rpc(call, network::Target::All, {engine::Value(engine::ValueList{origin, forward})});
  if (ItemManager* items = MainManager::Get(&MainManager::Item)) items->useItem(slot);
  controls::PlayActionSound(&SoundManager::ItemuseSound);
}

// The panel shows for 5 s and the button rests for 8 s, so it can reopen about 3 s after closing.
void ControllManager::EmoticonOpen() {
  if (EmoticonTime > 0) return;
  if (Emoticon) Emoticon->SetActive(true);
  EmoticonTime = kEmoticonCooldown;
  Invoke("EmoDes", kEmoticonPanelSeconds);
}

void ControllManager::EmoDes() {
  if (Emoticon) Emoticon->SetActive(false);
}

void ControllManager::sendEmo(int em) {
  Player_Controller* pc = Avatar();
  if (!pc || !pc->pv) return;
  // One emoticon per half second at most, however fast the buttons are pressed.
  double now = world().Time();
  if (now - lastEmoticonSent < kLeastEmoticonGap) return;
  // Refused presses leave this time alone, so they do not lengthen the wait: after a send at 10.0
  // s, a press at 10.3 is refused and one at 10.5 passes.
  lastEmoticonSent = now;
  pc->pv->Rpc("Emoticon", network::Target::All, {em});
}

// The flag makes AutomaticMode true even for a player who has joined the round, so the camera goes
// after the pick instead of staying free.
void ControllManager::CameraFollow() {
  if (CameraControll* camera = MainManager::Get(&MainManager::Camera)) camera->getFollow(false);
  inGameSpecter = true;
}
