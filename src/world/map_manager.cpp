/*
 * Draws a stage and hands its text to the network as a room object, so no level is built or
 * returned here; item placing and target points go to free functions.
 */
#include "world/map_manager.h"

#include "core/main_manager.h"
#include "platform/network.h"
#include "world/floor_items.h"
#include "world/stage_builder.h"
#include "world/stage_resources.h"

void MapManager::GenerateMap() {
  engine::GameObject* presences = MainManager::Get(&MainManager::L_JoinPlayer);
  int joined = presences ? static_cast<int>(presences->ChildCount()) : 0;
  StageShape shape = ChooseStage(world().Rng(), joined);
  auto text = DescribeStage(world(), world().Rng(), shape);
  network::Client* net = network::Current();
  if (!text || !net) return;
  if (!net->InstantiateRoomObject(kMapElementPath, engine::Vec3::Zero(), engine::Quat::Identity(), 0, {*text}))
    engine::LogError("stage builder: the level object was not created");
}

// The leading :: reaches the free function; a bare name would find this member, which takes no
// argument.
void MapManager::GenerateItem() { ::GenerateItem(*this); }

engine::Vec3 MapManager::getTargetPos() {
  return CurruntMap ? ::getTargetPos(*CurruntMap, world().Rng()) : engine::Vec3{};
}
