// The effects every client shows for an avatar's owner: emoticons and thrown bottles.
#include <cmath>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "world/effect_pool.h"
#include "world/item_resources.h"
#include "world/thrown_items.h"

namespace {

constexpr float kThrowSpeed = 6;
constexpr float kEmoticonHeight = 2;
// Where a throw leaves the hand, and how far from it a sender's origin may lie: the avatar
// on a receiver lags its owner by about one stream interval.
constexpr float kHandHeight = 1.2f;
constexpr float kMaxOriginOffset = 2;
// A survivor throws at most once per item cooldown (3 s); the slack absorbs the jitter of
// the calls' arrival.
constexpr double kLeastThrowGap = 3 - 0.5;
// The sender keeps emoticons 0.5 s apart; the receiver allows for the same jitter.
constexpr double kLeastEmoticonGap = 0.5 - 0.1;

}  // namespace

bool Player_Controller::SentByOwner(const engine::CallInfo& info, const char* call) const {
  network::Client* net = network::Current();
  int owner = pv ? pv->OwnerActor() : 0;
  if (pv && pv->IsRoomObject()) {
    auto master = net ? net->MasterClient() : std::nullopt;
    owner = master ? master->actorNumber : 0;
  }
  // A call this client runs itself (offline, or sent to all) comes from its own actor.
  if (info.sender == owner && owner != 0) return true;
  engine::LogError("avatar: refused \"", call, "\" from actor ", info.sender, ", not the avatar's owner");
  return false;
}

void Player_Controller::Emoticon(int em, const engine::CallInfo& info) {
  if (!SentByOwner(info, "Emoticon")) return;
  const std::string resource = kEmoticonPrefix + std::to_string(em);
  if (!world().LoadPrefab(resource)) return;  // a number the panel never offers
  double now = world().Time();
  if (now - lastEmoticonTime < kLeastEmoticonGap) return;
  lastEmoticonTime = now;
  MainManager* mm = match::Hub();
  engine::GameObject* emo =
      TakeNamedFromPool(mm ? mm->GC_Emo.Get() : nullptr, gameObject(), kEmoticonPrefix, em, PoolPick::Last);
  if (emo) emo->SetLocalPosition({0, kEmoticonHeight, 0});
}

void Player_Controller::throw_smoke(const engine::ValueList& o, const engine::CallInfo& info) {
  SpawnBottle(kSmokeBottlePath, o, info, false);
}

void Player_Controller::throw_fire(const engine::ValueList& o, const engine::CallInfo& info) {
  SpawnBottle(kFireBottlePath, o, info, true);
}

void Player_Controller::SpawnBottle(const char* resource, const engine::ValueList& o, const engine::CallInfo& info,
                                    bool fire) {
  if (!SentByOwner(info, fire ? "throw_fire" : "throw_smoke")) return;
  if (!Alive || _team != PlayerTeam::Human) return;
  double now = world().Time();
  if (now - lastThrowTime < kLeastThrowGap) return;
  const engine::Vec3* origin = o.size() == 2 ? o[0].Get<engine::Vec3>() : nullptr;
  const engine::Vec3* direction = o.size() == 2 ? o[1].Get<engine::Vec3>() : nullptr;
  if (!origin || !direction) return;
  float length = direction->Length();
  if (!std::isfinite(length) || length <= 0) return;
  engine::Vec3 hand = gameObject().Position() + engine::Vec3{0, kHandHeight, 0};
  engine::Vec3 offset = *origin - hand;
  float reach = offset.Length();
  if (!std::isfinite(reach))
    offset = {};
  else if (reach > kMaxOriginOffset)
    offset = offset * (kMaxOriginOffset / reach);
  MainManager* mm = match::Hub();
  const engine::Prefab* prefab = world().LoadPrefab(resource);
  if (!prefab || !mm || !mm->L_ActiveItem) return;
  engine::GameObject* bottle = world().Instantiate(*prefab, hand + offset, engine::Quat(), mm->L_ActiveItem.Get());
  if (!bottle) return;
  lastThrowTime = now;
  if (auto* bottleFire = bottle->GetComponent<Fire>()) {
    bottleFire->Firename = PlayerName;
    bottleFire->Fireid = pv ? pv->ViewId() : -9;
  }
  if (auto* body = bottle->GetComponent<engine::Rigidbody>())
    body->AddForce(*direction * (kThrowSpeed / length), engine::ForceMode::VelocityChange);
}
