#include "characters/player_controller.h"

#include <algorithm>

#include "core/main_manager.h"
#include "core/static_manager.h"
#include "match/match_hub.h"
#include "platform/widgets.h"

namespace {

const engine::Value& At(const network::CreationData& d, size_t i) {
  static const engine::Value none;
  return i < d.size() ? d[i] : none;
}

}  // namespace

void Player_Controller::Awake() {
  pv = gameObject().GetComponent<network::NetworkView>();
  const network::CreationData& d = pv ? pv->InstantiationData() : network::CreationData{};
  bool zombie = At(d, 0).AsBool();
  _team = zombie ? PlayerTeam::Zombie : PlayerTeam::Human;
  AI = At(d, 1).AsBool();
  PlayerName = widgets::EscapeMarkup(At(d, 2).AsString());
  int skins = zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
  Skin = std::clamp(At(d, 3).AsInt(1), 1, skins - 1);
  Deco = std::clamp(At(d, 4).AsInt(), 0, StaticManager::DecoCount - 1);
  DecoB = std::clamp(At(d, 5).AsInt(), 0, StaticManager::DecoCount - 1);
  Grade = std::clamp(At(d, 6).AsInt(), 0, kMaxGrade);
  Level = std::clamp(At(d, 7).AsInt(1), 1, kMaxLevel);
  Secret = !zombie && At(d, 8).AsBool();
  _mine = pv && pv->IsMine();
}

void Player_Controller::Start() {
  // On the first frame, after the level that arrived before it has reset the match.
  MainManager* mm = match::Hub();
  if (!mm) return;
  bool zombie = _team == PlayerTeam::Zombie;
  engine::Ref<engine::GameObject> side = zombie ? mm->L_Zombie : mm->L_Human;
  if (side) gameObject().SetParent(side.Get());
  if (_mine && !AI && mm->Game) mm->Game->GameTeam = _team;
  match::RoundLog(engine::Concat("avatar ", zombie ? "zombie " : "survivor ", AI ? "bot " : "player ", PlayerName));
}

void Player_Controller::setNameView(bool b, bool end) {
  // A secret survivor stays unnamed on other clients until the round is over.
  if (Secret && !_mine && b && !end) return;
  NameShown = b;
}

void RegisterAvatarResources(engine::World& world) {
  for (const char* path : {Player_Controller::kHumanPath, Player_Controller::kZombiePath})
    world.RegisterPrefab(path, [](engine::GameObject& root) {
      root.AddComponent<network::NetworkView>();
      root.AddComponent<Player_Controller>();
    });
}
