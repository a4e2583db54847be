#pragma once
// Floor items: the master keeps a few items lying on the floors during the ready and play
// phases, and every client places its own copy of each (a zombie sees a placeholder).
// Floor items carry no network identity: placing and removing travel by value.
#include "platform/engine.h"

class MapElement;
class MapManager;

inline constexpr int kMapItemCount = 5;  // StaticManager.MapItemCount

// How many items the floors should hold: MapItemCount + 15 % of the joined players in the
// play phase, MapItemCount in the ready phase, 0 (none added) in any other phase.
int WantedFloorItems(bool playPhase, bool readyPhase, int gameUserCount);

// The master's one-second top-up: at most one item a tick while L_Item holds fewer than
// wanted. Placeholders count too.
void TopUpFloorItems(MapManager& map, bool playPhase, bool readyPhase, int gameUserCount);

// Master only: draws a kind and a spot and has every client place the item ("ItemGenerate").
void GenerateItem(MapManager& map);

// A random point on a floor of the level: x within the playable bounds, y the base height
// of a random floor, z (the depth) within [-1, 1].
engine::Vec3 getTargetPos(const MapElement& level, engine::Random& rng);

// Whether a placed item at `position` could have come from getTargetPos on this level.
bool OnLevelFloors(const MapElement& level, engine::Vec3 position);

// Places this client's copy of a floor item of `kind` under L_Item, 0.5 above `position`,
// turned by a random heading; a local zombie gets the placeholder.
engine::GameObject* PlaceFloorItem(int kind, engine::Vec3 position);

// Creates the remover volume "Player/Delete" at `point`: it clears the items it touches.
engine::GameObject* RemoveFloorItemAt(engine::World& world, engine::Vec3 point);
