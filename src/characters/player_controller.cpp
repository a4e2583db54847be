#include "characters/player_controller.h"

#include <algorithm>

#include "core/main_manager.h"
#include "core/static_manager.h"
#include "match/match_hub.h"
#include "platform/utf8.h"
#include "platform/widgets.h"

namespace {

const engine::Value& At(const network::CreationData& d, size_t i) {
  static const engine::Value none;
  return i < d.size() ? d[i] : none;
}

// The first `count` code points of the text, malformed bytes replaced.
std::string FirstCodePoints(const std::string& text, size_t count) {
  std::string valid = utf8::ReplaceInvalid(text);
  std::vector<utf8::CodePoint> points = utf8::Decode(valid);
  return points.size() <= count ? valid : valid.substr(0, points[count].offset);
}

}  // namespace

AvatarCreation AvatarCreation::Read(const network::CreationData& d, bool roomOwned) {
  AvatarCreation c;
  c.zombie = At(d, 0).AsBool();
  c.bot = roomOwned && At(d, 1).AsBool();
  c.name = widgets::EscapeMarkup(FirstCodePoints(At(d, 2).AsString(), kMaxNameChars));
  int skins = c.zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
  c.skin = std::clamp(At(d, 3).AsInt(1), 1, skins - 1);
  c.deco = std::clamp(At(d, 4).AsInt(), 0, StaticManager::DecoCount - 1);
  c.decoB = std::clamp(At(d, 5).AsInt(), 0, StaticManager::DecoCount - 1);
  c.grade = std::clamp(At(d, 6).AsInt(), 0, kMaxGrade);
  c.level = std::clamp(At(d, 7).AsInt(1), 1, kMaxLevel);
  c.secret = !c.zombie && At(d, 8).AsBool();
  return c;
}

void Player_Controller::Awake() {
  pv = gameObject().GetComponent<network::NetworkView>();
  creation_ = AvatarCreation::Read(pv ? pv->InstantiationData() : network::CreationData{}, pv && pv->IsRoomObject());
  _team = creation_.zombie ? PlayerTeam::Zombie : PlayerTeam::Human;
  AI = creation_.bot;
  PlayerName = creation_.name;
  Grade = creation_.grade;
  Secret = creation_.secret;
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
  (void)b;
}

const engine::MethodTable& Player_Controller::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Player_Controller>();
  return table;
}

void RegisterAvatarResources(engine::World& world) {
  for (const char* path : {Player_Controller::kHumanPath, Player_Controller::kZombiePath})
    world.RegisterPrefab(path, [](engine::GameObject& root) {
      root.AddComponent<network::NetworkView>();
      root.AddComponent<Player_Controller>();
    });
}
