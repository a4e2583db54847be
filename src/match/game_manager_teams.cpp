// The draw of sides, the bots and the spawn points.
#include <string>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "match/game_manager.h"
#include "match/join_player.h"
#include "match/team_draw.h"
#include "platform/network.h"
#include "text/lang_manager.h"
#include "world/map_element.h"
#include "world/map_manager.h"

namespace {

constexpr int kMaxBotLevel = 19;
constexpr int kMaxBotHumansAtOnce = 10;
constexpr float kSpawnHeight = 0.2f + 0.25f;
constexpr float kZombieItemHeight = 1.0f + 0.25f;
constexpr float kFloorHeight = 3;
constexpr float kSideMargin = 0.5f;
const engine::Vec3 kNoStagePoint{0, 1.25f, 0};

std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return "[" + out + "]";
}

}  // namespace

void GameManager::GameStartTeam(bool visible) {
  MainManager* mm = match::Hub();
  if (!mm || !mm->L_JoinPlayer) return;
  std::vector<engine::GameObject*> users = mm->L_JoinPlayer->Children();
  std::vector<std::string> zombies, survivors;
  // The callback returns false when the user could not be told of the side; that user then appears
  // in neither name list.
  team_draw::Outcome drawn = team_draw::Draw(static_cast<int>(users.size()), Random(), [&](int index, bool zombie) {
    JoinPlayer* user = users[size_t(index)]->GetComponent<JoinPlayer>();
    if (!user || !user->pv || !user->pv->Rpc("PlayerCreate", network::Target::All, {zombie})) return false;
    (zombie ? zombies : survivors).push_back(user->PlayerName);
    return true;
  });
  team_draw::BotFill bots = team_draw::Bots(visible, static_cast<int>(users.size()), drawn);
  match::RoundLog(engine::Concat("draw: zombies ", NameList(zombies), ", survivors ", NameList(survivors), ", bots ",
                                 bots.zombies, " zombies and ", bots.humans, " survivors"));
  // Survivor bots come before zombie bots. Swapping the loops would change which values each bot
  // gets from a scripted source.
  for (int i = 0; i < bots.humans; ++i) AICreate(false);
  for (int i = 0; i < bots.zombies; ++i) AICreate(true);
}

void GameManager::AICreate(bool zombie) {
  network::Client* net = network::Current();
  MainManager* mm = match::Hub();
  if (!net) return;
  match::RandomSource& random = Random();
  std::string name = mm && mm->Lang ? mm->Lang->getAINAME() : std::string();
  // Each value is drawn in its own statement, since C++ does not fix the order in which function
  // arguments are evaluated. A bot takes deco, level, skin and then its position, and a scripted
  // source depends on that order.
  int deco = random.RangeInt(0, StaticManager::DecoCount - 1);
  int level = random.RangeInt(1, kMaxBotLevel);
  // The draw starts at 1, as JoinGame reads skin 0 as an empty slot.
  int skin = random.RangeInt(1, (zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount) - 1);
  network::CreationData data{zombie, true, name, skin, deco, 0, 0, level, false};
  net->InstantiateRoomObject(zombie ? Player_Controller::kZombiePath : Player_Controller::kHumanPath, getSpwanPoint(),
                             engine::Quat::Euler(0, 180, 0), 0, std::move(data));
}

void GameManager::CreateAIHuman(int count) {
  // A request for 25 creates 10; zero or less creates none.
  for (int i = 0; i < std::min(count, kMaxBotHumansAtOnce); ++i) AICreate(false);
}

void GameManager::CreateAIZombie(int count) {
  if (count <= 0) return;
  for (int i = 0; i < count + 1; ++i) AICreate(true);
}

// The x position keeps 0.5 inside both ends of the stage, and the height is the drawn floor times
// 3 plus the given offset: floor 2 gives 6.45 for an avatar and 7.25 for a zombie item.
engine::Vec3 GameManager::SpawnPoint(float height) {
  MainManager* mm = match::Hub();
  MapElement* stage = mm && mm->Map ? mm->Map->CurruntMap.Get() : nullptr;
  // This return uses up no random value.
  if (!stage) return kNoStagePoint;
  match::RandomSource& random = Random();
  float x = random.RangeFloat(stage->max_X + kSideMargin, stage->maxX - kSideMargin);
  // The floor of 0 on the upper bound keeps the range valid for a stage whose MapV is 0.
  int floor = random.RangeInt(0, std::max(stage->MapV - 1, 0));
  return {x, static_cast<float>(floor) * kFloorHeight + height, 0};
}

engine::Vec3 GameManager::getSpwanPoint() { return SpawnPoint(kSpawnHeight); }
engine::Vec3 GameManager::getSpwanPointZombieItem() { return SpawnPoint(kZombieItemHeight); }
