// Floor items through the network: the master tops the floors up, every client places its
// own copy (a zombie the placeholder), a pick-up clears the item everywhere else, and only
// the master may place items.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/physics.h"
#include "scenarios/harness.h"
#include "world/floor_items.h"
#include "world/item_resources.h"
#include "world/map_element.h"
#include "world/map_manager.h"
#include "world/stage_resources.h"

namespace scenario {
namespace {

// Gives each world just the objects the item code needs: the resources, a hub, a map, a parent for
// the items and a game manager. It is passed to OnEveryWorld, so it runs inside each world's
// scope. HubOf finds the hub by the object name used here, so the two strings must match.
void AddStageWithItems(engine::World& world) {
  RegisterStageResources(world);
  RegisterItemResources(world);
  auto& hub = world.CreateObject("MainManager").AddComponent<MainManager>();
  auto& map = world.CreateObject("MapManager").AddComponent<MapManager>();
  map.Map = &map.gameObject();
  hub.Map = &map;
  hub.L_Item = &world.CreateObject("L_Item");
  hub.Game = &world.CreateObject("GameManager").AddComponent<GameManager>();
}

MainManager& HubOf(engine::World& world) { return *world.Find("MainManager")->GetComponent<MainManager>(); }
engine::GameObject& ItemsOf(engine::World& world) { return *HubOf(world).L_Item; }

class FloorItemsScenario : public ::testing::Test {
 protected:
  static constexpr int kZombieClient = 2;
  void SetUp() override {
    Harness::Options options;
    options.clients = 3;
    harness = std::make_unique<Harness>(options);
    // The registrar has to run before anyone joins, so that each world already has its hub and
    // resources when the generated level arrives.
    harness->OnEveryWorld(AddStageWithItems);
    ASSERT_TRUE(harness->JoinAll());
    {
      // Client 0 joined first and is therefore the master, so the level is generated in its world;
      // the wait below lets the other clients receive it.
      engine::World::Scope scope(harness->World(0));
      HubOf(harness->World(0)).Map->GenerateMap();
    }
    ASSERT_TRUE(harness->RunUntil([&] {
      for (int i = 0; i < harness->Size(); ++i)
        if (!HubOf(harness->World(i)).Map->CurruntMap) return false;
      return true;
    }));
    // After the level: its arrival resets every client's side.
    HubOf(harness->World(kZombieClient)).Game->GameTeam = PlayerTeam::Zombie;
  }
  // One second tick of the master in the play phase with 20 joined players.
  void Tick() {
    {
      // The scope covers only the call made as the master and ends before RunFor steps the other
      // worlds. The 0.2 s that follow give the item messages time to reach every client before a
      // test counts.
      engine::World::Scope scope(harness->World(0));
      TopUpFloorItems(*HubOf(harness->World(0)).Map, true, false, 20);
    }
    harness->RunFor(0.2);
  }
  // One entry per client in index order, so {1, 1, 1} means that each of the three holds one item.
  std::vector<size_t> Counts() {
    std::vector<size_t> out;
    for (int i = 0; i < harness->Size(); ++i) out.push_back(ItemsOf(harness->World(i)).ChildCount());
    return out;
  }
  // Calls the RPC directly instead of going through TopUpFloorItems, which lets a test choose both
  // the sender and the payload. The list is wrapped in a single Value so that it travels as one
  // argument.
  bool SendItemGenerate(int client, engine::ValueList data) {
    engine::World::Scope scope(harness->World(client));
    network::NetworkView& view = *HubOf(harness->World(client)).Map->CurruntMap->pv;
    return view.Rpc("ItemGenerate", network::Target::All, {engine::Value(std::move(data))});
  }
  std::unique_ptr<Harness> harness;
};

TEST_F(FloorItemsScenario, TheMasterTopsUpOneItemATickAndEveryClientShowsTheSameItems) {
  Tick();
  EXPECT_EQ(Counts(), (std::vector<size_t>{1, 1, 1}));
  // These ten ticks make eleven in all, yet the count stops at 8: the top-up has a ceiling and
  // later ticks add nothing.
  for (int t = 0; t < 10; ++t) Tick();
  EXPECT_EQ(Counts(), (std::vector<size_t>{8, 8, 8}));
  // Items are paired by child index, so this also requires every client to have added them in the
  // same order.
  for (size_t i = 0; i < 8; ++i) {
    engine::GameObject* master = ItemsOf(harness->World(0)).Child(i);
    engine::GameObject* survivor = ItemsOf(harness->World(1)).Child(i);
    engine::GameObject* zombie = ItemsOf(harness->World(kZombieClient)).Child(i);
    EXPECT_EQ(survivor->Name(), master->Name());
    EXPECT_EQ(zombie->Name(), "z");
    EXPECT_NEAR(engine::Vec3::Distance(survivor->Position(), master->Position()), 0, 1e-4);
    EXPECT_NEAR(engine::Vec3::Distance(zombie->Position(), master->Position()), 0, 1e-4);
  }
}

TEST_F(FloorItemsScenario, APickUpClearsTheItemOnEveryOtherClientPlaceholdersToo) {
  for (int t = 0; t < 3; ++t) Tick();
  ASSERT_EQ(Counts(), (std::vector<size_t>{3, 3, 3}));
  engine::World& picker = harness->World(1);
  engine::GameObject* picked = ItemsOf(picker).Child(1);
  // The pick point: 0.1 in front of the picked item's volume.
  const auto* volume = picked->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(volume, nullptr);
  // With a radius of 0.5, for example, the point lies 0.6 from the volume's centre towards
  // negative z. It is computed before the item is destroyed, so nothing has to be read from the
  // item afterwards.
  engine::Vec3 point = picked->Position() + volume->Center() - engine::Vec3{0, 0, volume->Radius() + 0.1f};
  {
    engine::World::Scope scope(picker);
    picker.Destroy(picked);  // the pick-up removes its own copy
    // Others leaves out the sender, which is why the picker destroys its own copy by hand. The
    // receivers get only a point, no item id, and must find their copy by position.
    ASSERT_TRUE(HubOf(picker).Map->CurruntMap->pv->Rpc("getItemDelete", network::Target::Others, {point}));
  }
  harness->RunFor(0.4);
  EXPECT_EQ(Counts(), (std::vector<size_t>{2, 2, 2}));
  // A matching count alone would also pass if the wrong item had gone, so the items left must all
  // be more than 0.5 from the point. Client 1 is left out because it removed its copy directly.
  for (int i : {0, kZombieClient})
    for (engine::GameObject* left : ItemsOf(harness->World(i)).Children())
      EXPECT_GT(engine::Vec3::Distance(left->Position(), point), 0.5f);
}

TEST_F(FloorItemsScenario, OnlyTheMasterPlacesItemsAndOnlyWhatFitsTheLevel) {
  const MapElement& level = *HubOf(harness->World(0)).Map->CurruntMap;
  engine::Vec3 floor{(level.max_X + level.maxX) / 2, 0, 0};
  // Each row departs from an acceptable call in one respect: sender, kind, x, depth or a missing
  // point. The valid point is the midpoint of max_X and maxX, which would be 0 for -20 and 20.
  struct {
    const char* what;
    int sender;
    engine::ValueList data;
  } refused[] = {
      {"another player", 1, {0, floor}},
      {"a kind out of range", 0, {4, floor}},
      {"a point off the level", 0, {1, engine::Vec3{level.maxX + 100, 0, 0}}},
      {"a depth off the floors", 0, {1, engine::Vec3{floor.x, 0, 5}}},
      {"a wrong shape", 0, {1}},
  };
  for (auto& c : refused) {
    SCOPED_TRACE(c.what);
    SendItemGenerate(c.sender, c.data);
    harness->RunFor(0.2);
    EXPECT_EQ(Counts(), (std::vector<size_t>{0, 0, 0}));
  }
  // Kind 3 is accepted where 4 was refused, which pins the upper bound. It also shows that the
  // same route does deliver, so the zeros above come from refusals and not from lost messages.
  SendItemGenerate(0, {3, floor});
  harness->RunFor(0.2);
  EXPECT_EQ(Counts(), (std::vector<size_t>{1, 1, 1}));
}

}  // namespace
}  // namespace scenario
