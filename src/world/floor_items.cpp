/*
 * Keeps the floors stocked and builds the local copies of the items. TopUpFloorItems compares the
 * children of L_Item with the wanted count and calls GenerateItem, which on the master draws a
 * kind and a spot and broadcasts them. PlaceFloorItem hangs a copy under L_Item, where the next
 * top-up counts it.
 */
#include "world/floor_items.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/main_manager.h"
#include "platform/network.h"
#include "world/item.h"
#include "world/item_resources.h"
#include "world/map_element.h"
#include "world/map_manager.h"

namespace {

constexpr float kFloorHeight = 3;
constexpr float kDepth = 1;
constexpr float kLiftAboveFloor = 0.5f;
constexpr float kMaxHeading = 359.9f;

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Without a round state the player counts as no zombie and sees the real items.
bool LocalPlayerIsZombie(const MainManager& mm) {
  const RoundState* round = mm.Game.Offered<RoundState>();
  return round && round->LocalSide() == PlayerTeam::Zombie;
}

}  // namespace

int WantedFloorItems(bool playPhase, bool readyPhase, int gameUserCount) {
  // Integer 15 %: the figure truncated, free of binary rounding at the edges (20 -> 3).
  if (playPhase) return kMapItemCount + gameUserCount * 15 / 100;
  if (readyPhase) return kMapItemCount;
  return 0;
}

void TopUpFloorItems(MapManager& map, bool playPhase, bool readyPhase, int gameUserCount) {
  engine::GameObject* items = MainManager::Get(&MainManager::L_Item);
  if (!items) return;
  int wanted = WantedFloorItems(playPhase, readyPhase, gameUserCount);
  if (static_cast<int>(items->ChildCount()) < wanted) GenerateItem(map);
}

void GenerateItem(MapManager& map) {
  network::Client* net = network::Current();
  MapElement* level = map.CurruntMap.Get();
  if (!net || !net->IsMasterClient() || !level || !level->pv) return;
  int kind = map.world().Rng().Range(0, kItemKindCount);
  engine::Vec3 position = getTargetPos(*level, map.world().Rng());
  // Kind and spot are drawn once and sent by value; if clients drew their own, their floors would
  // differ.
  level->pv->Rpc("ItemGenerate", network::Target::All, {engine::Value(engine::ValueList{kind, position})});
}

engine::Vec3 getTargetPos(const MapElement& level, engine::Random& rng) {
  // max_X and max_Y serve as the lower bounds here, maxX and maxY as the upper ones.
  float x = rng.Range(level.max_X, level.maxX);
  // The upper bound is the roof's anchor, above the top floor: draw only over the floors an
  // avatar stands on, or an item lands on the roof row out of everybody's reach.
  int floors = std::max(level.MapV, 1);
  float height = rng.Range(level.max_Y, std::min(level.maxY, kFloorHeight * static_cast<float>(floors)));
  // The height only picks a floor: 7.4 / 3 truncates to floor 2, which lies at y = 6. With three
  // floors, a draw of exactly 9 would give 3, so the clamp brings it back to 2.
  int floor = std::clamp(static_cast<int>(height / kFloorHeight), 0, floors - 1);
  float y = static_cast<float>(floor) * kFloorHeight;
  float z = rng.Range(-kDepth, kDepth);
  return {x, y, z};
}

// The lower y limit is a floor height below max_Y because getTargetPos rounds down to the floor's
// base: with max_Y at 1, a draw of 1.2 gives y = 0, which must still pass. NaN and infinite
// coordinates are refused.
bool OnLevelFloors(const MapElement& level, engine::Vec3 p) {
  return Finite(p) && p.x >= level.max_X && p.x <= level.maxX && p.y >= level.max_Y - kFloorHeight &&
         p.y <= level.maxY && p.z >= -kDepth && p.z <= kDepth;
}

engine::GameObject* PlaceFloorItem(int kind, engine::Vec3 position) {
  MainManager* mm = MainManager::MM();
  if (!mm || !mm->L_Item) return nullptr;
  engine::World& world = mm->world();
  // The placeholder's path leaves the kind out, so a zombie's copy looks the same for all kinds.
  std::string path = LocalPlayerIsZombie(*mm) ? kZombieItemPath : kFloorItemPrefix + std::to_string(kind);
  const engine::Prefab* prefab = world.LoadPrefab(path);
  if (!prefab) {
    engine::LogError("floor items: no resource \"", path, "\"");
    return nullptr;
  }
  engine::GameObject* item = world.Instantiate(*prefab, mm->L_Item.Get());
  if (!item) return nullptr;
  item->SetPosition(position + engine::Vec3{0, kLiftAboveFloor, 0});
  item->SetRotation(engine::Quat::Euler(0, world.Rng().Range(0.0f, kMaxHeading), 0));
  item->SetLocalScale(engine::Vec3::One());
  return item;
}

// Only creates the volume; the items go when its trigger touches them. Null means that the
// resource is missing or could not be instantiated.
engine::GameObject* RemoveFloorItemAt(engine::World& world, engine::Vec3 point) {
  const engine::Prefab* prefab = world.LoadPrefab(kItemRemoverPath);
  if (!prefab) return nullptr;
  return world.Instantiate(*prefab, point, engine::Quat::Identity());
}
