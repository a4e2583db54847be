// The level object through the network: the master describes the stage once, and every
// client, a late joiner too, builds the same level from it.
#include <gtest/gtest.h>

#include "core/main_manager.h"
#include "scenarios/harness.h"
#include "world/map_element.h"
#include "world/map_item.h"
#include "world/map_manager.h"
#include "world/stage_resources.h"

namespace scenario {
namespace {

// The hub with the map root, as the match scene has it, and the stage resources.
void AddStage(engine::World& world) {
  RegisterStageResources(world);
  auto& hub = world.CreateObject("MainManager").AddComponent<MainManager>();
  auto& map = world.CreateObject("MapManager").AddComponent<MapManager>();
  // The map root is the manager's own object, so a built level hangs directly below it; the tests
  // check this through Parent() and ChildCount().
  map.Map = &map.gameObject();
  hub.Map = &map;
}

// Dereferences without a check, so AddStage must have run in this world first.
MapManager& MapOf(engine::World& world) { return *world.Find("MapManager")->GetComponent<MapManager>(); }

// A level object without pieces does not count as built yet, which keeps a test from describing a
// level that is still empty.
bool Built(engine::World& world) {
  MapManager& map = MapOf(world);
  return map.CurruntMap && map.CurruntMap->gameObject().ChildCount() > 0;
}

// Every piece with its position and which of its parts show.
std::string Describe(engine::World& world) {
  // Needs a level to exist, so callers wait for Built first. The tests compare the whole text,
  // which makes the order of the pieces count as well as their places.
  const MapElement& level = *MapOf(world).CurruntMap;
  std::string out = engine::Concat(level.MapV, "x", level.MapH, " [", level.max_X, ",", level.maxX, "]x[", level.max_Y,
                                   ",", level.maxY, "]\n");
  for (engine::GameObject* piece : level.gameObject().Children()) {
    const MapItem* item = piece->GetComponent<MapItem>();
    // '-' stands for a part the piece does not have, '1' for a shown one and '0' for a hidden one.
    // A piece ending in "10-1" shows Down, hides DownFloor, has no Left and shows Right.
    auto on = [](const engine::Ref<engine::GameObject>& part) { return !part ? '-' : part->ActiveSelf() ? '1' : '0'; };
    out += engine::Concat(piece->Name(), " @", piece->Position().x, ",", piece->Position().y, " ", on(item->Down),
                          on(item->DownFloor), on(item->Left), on(item->Right), "\n");
  }
  return out;
}

class MapLevelScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::Options options;
    options.clients = 2;
    harness = std::make_unique<Harness>(options);
    // Set up before anyone joins, so every world has its map root and stage resources when the
    // level arrives over the network.
    harness->OnEveryWorld(AddStage);
    ASSERT_TRUE(harness->JoinAll());
    harness->RunFor(0.2);
  }
  void GenerateOnMaster() {
    // The test calls into the world from outside its step, so the master's world is made the
    // current one for the duration of the call.
    engine::World::Scope scope(harness->World(0));
    MapOf(harness->World(0)).GenerateMap();
  }
  bool AllBuilt() {
    for (int i = 0; i < harness->Size(); ++i)
      if (!Built(harness->World(i))) return false;
    return true;
  }
  std::unique_ptr<Harness> harness;
};

TEST_F(MapLevelScenario, EveryClientAndALateJoinerBuildTheSameLevel) {
  GenerateOnMaster();
  ASSERT_TRUE(harness->RunUntil([&] { return AllBuilt(); }));
  std::string master = Describe(harness->World(0));
  const MapElement& level = *MapOf(harness->World(0)).CurruntMap;
  EXPECT_EQ(level.gameObject().Parent(), &MapOf(harness->World(0)).gameObject());
  // One more row than MapV: a level with MapV 4 and MapH 3 has (4 + 1) * 3 = 15 pieces.
  EXPECT_EQ(level.gameObject().ChildCount(), static_cast<size_t>((level.MapV + 1) * level.MapH));
  EXPECT_TRUE(level.pv && level.pv->IsRoomObject());
  // Describe prints max_X and maxX as the two ends of one interval; the underscored one is the
  // negative end.
  EXPECT_LT(level.max_X, 0);
  EXPECT_GT(level.maxY, 0);
  EXPECT_EQ(Describe(harness->World(1)), master);

  // GenerateMap is not called again: the newcomer has to build its level from what the room
  // already holds.
  int late = harness->AddClient();
  ASSERT_TRUE(harness->Join(late));
  ASSERT_TRUE(harness->RunUntil([&] { return Built(harness->World(late)); }));
  EXPECT_EQ(Describe(harness->World(late)), master);
  EXPECT_EQ(MapOf(harness->World(late)).gameObject().ChildCount(), 1u) << "one level, built once";
}

TEST_F(MapLevelScenario, DestroyingTheLevelEmptiesEveryMapRoot) {
  GenerateOnMaster();
  ASSERT_TRUE(harness->RunUntil([&] { return AllBuilt(); }));
  // Destroyed by the master, which has the right to remove a room object; client 1 only has to
  // follow.
  ASSERT_TRUE(harness->Client(0).Destroy(&MapOf(harness->World(0)).CurruntMap->gameObject()));
  ASSERT_TRUE(harness->RunUntil([&] {
    return MapOf(harness->World(0)).gameObject().ChildCount() == 0 &&
           MapOf(harness->World(1)).gameObject().ChildCount() == 0;
  }));
  // The test does not reset this reference itself; it must read as null once the level is gone.
  EXPECT_FALSE(MapOf(harness->World(1)).CurruntMap);
}

}  // namespace
}  // namespace scenario
