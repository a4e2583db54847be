// Floor items on one client: how many the master keeps, where they lie, which look a side
// sees, and removal by position.
#include "world/floor_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/physics.h"
#include "world/item.h"
#include "world/item_resources.h"
#include "world/map_element.h"

namespace {

TEST(FloorItemCount, FollowsThePhaseAndFifteenPercentOfThePlayers) {
  const struct {
    bool play, ready;
    int users, wanted;
  } cases[] = {{true, false, 6, 5},  {true, false, 7, 6},  {true, false, 13, 6}, {true, false, 14, 7},
               {true, false, 19, 7}, {true, false, 20, 8}, {false, true, 20, 5}, {false, false, 20, 0}};
  for (auto& c : cases)
    EXPECT_EQ(WantedFloorItems(c.play, c.ready, c.users), c.wanted) << c.play << c.ready << " " << c.users;
}

class FloorItems : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterItemResources(world);
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->L_Item = &world.CreateObject("L_Item");
    hub->Game = &world.CreateObject("GameManager").AddComponent<GameManager>();
    level = &world.CreateObject("Level").AddComponent<MapElement>();
    // The level resets the match on its first frame: the items come after it.
    world.Step(engine::World::kHeadlessFrame);
    level->max_X = -10.9f, level->maxX = 4.9f, level->max_Y = 0.1f, level->maxY = 8.9f;
  }
  engine::World world;
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  MapElement* level = nullptr;
};

TEST_F(FloorItems, TargetsLieOnAFloorAnAvatarStandsOnWithinTheBoundsAndDepth) {
  // The upper bound comes from the roof's anchor, 0.5 above the top floor's ceiling in the
  // shipped pieces: the roof row itself is no floor.
  const struct {
    int floors;
    float maxY;
  } levels[] = {{3, 8.9f}, {3, 9.4f}, {5, 15.4f}, {1, 3.4f}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.maxY);
    level->MapV = l.floors;
    level->maxY = l.maxY;
    std::vector<int> perFloor(l.floors);
    const int draws = 1500;
    for (int i = 0; i < draws; ++i) {
      engine::Vec3 p = getTargetPos(*level, world.Rng());
      ASSERT_GE(p.x, level->max_X);
      ASSERT_LE(p.x, level->maxX);
      int floor = static_cast<int>(p.y / 3);
      ASSERT_EQ(p.y, floor * 3.0f);
      ASSERT_GE(floor, 0);
      ASSERT_LT(floor, l.floors) << "on the roof row";
      ++perFloor[floor];
      ASSERT_GE(p.z, -1);
      ASSERT_LE(p.z, 1);
      ASSERT_TRUE(OnLevelFloors(*level, p));
    }
    for (int n : perFloor) EXPECT_GT(n, draws / l.floors * 3 / 4) << "every floor about as often";
  }
  level->maxY = 8.9f;
  EXPECT_FALSE(OnLevelFloors(*level, {50, 3, 0}));
  EXPECT_FALSE(OnLevelFloors(*level, {0, NAN, 0}));
}

TEST_F(FloorItems, SurvivorsSeeTheKindAndZombiesThePlaceholderHalfAUnitUp) {
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    engine::GameObject* item = PlaceFloorItem(kind, {1, 3, 0.5f});
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetComponent<Item>(), nullptr);
    EXPECT_EQ(item->GetComponent<Item>()->ItemType, kind);
    EXPECT_EQ(item->GetComponent<Item_Heal>() != nullptr, kind <= 1);
    EXPECT_EQ(item->Parent(), hub->L_Item.Get());
    EXPECT_EQ(item->Layer(), engine::PhysicsOf(world).NameToLayer("Item"));
    EXPECT_NEAR(item->Position().y, 3.5f, 1e-5);
    EXPECT_EQ(item->LocalScale(), engine::Vec3::One());
  }
  hub->Game->GameTeam = PlayerTeam::Zombie;
  engine::GameObject* placeholder = PlaceFloorItem(2, {1, 3, 0});
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->Name(), "z");
  EXPECT_EQ(placeholder->GetComponent<Item>(), nullptr);
  EXPECT_EQ(hub->L_Item->ChildCount(), 5u);
}

// Points 0.1 outside an item's pick volume on the camera's side, where a pick-up ray stops:
// in front of its middle, above its top and in front of its top.
std::vector<engine::Vec3> PickPointsOf(const engine::GameObject& item) {
  const auto* volume = item.GetComponent<engine::CapsuleCollider>();
  EXPECT_NE(volume, nullptr);
  if (!volume) return {};
  float out = volume->Radius() + 0.1f, top = volume->Height() / 2 - volume->Radius();
  engine::Vec3 middle = item.Position() + volume->Center();
  return {middle + engine::Vec3{0, 0, -out}, middle + engine::Vec3{0, top + out, 0},
          middle + engine::Vec3{0, top, 0} + engine::Vec3{0, 0.7071f, -0.7071f} * out};
}

// Another client holds its own copy of the picked item, turned its own way, or the zombie's
// placeholder: from each point in front of the picker's item the remover clears that copy,
// and only that.
TEST_F(FloorItems, TheRemoverClearsOnlyTheItemAtThePickedPointAndEndsItself) {
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    engine::GameObject* picked = PlaceFloorItem(kind, {0, 0, 0});
    ASSERT_NE(picked, nullptr);
    std::vector<engine::Vec3> points = PickPointsOf(*picked);
    engine::Destroy(picked);
    world.Step(engine::World::kHeadlessFrame);
    for (PlayerTeam side : {PlayerTeam::Human, PlayerTeam::Zombie}) {
      hub->Game->GameTeam = side;
      for (engine::Vec3 point : points) {
        SCOPED_TRACE("kind " + std::to_string(kind) + (side == PlayerTeam::Zombie ? ", a placeholder" : "") + " at " +
                     std::to_string(point.y) + "," + std::to_string(point.z));
        engine::Ref<engine::GameObject> copy = PlaceFloorItem(kind, {0, 0, 0});
        engine::Ref<engine::GameObject> other = PlaceFloorItem((kind + 1) % kItemKindCount, {2, 0, 0});
        engine::Ref<engine::GameObject> remover = RemoveFloorItemAt(world, point);
        world.RunFor(0.2);
        EXPECT_FALSE(copy);
        EXPECT_TRUE(other);
        EXPECT_FALSE(remover);
        if (other) engine::Destroy(other.Get());
        if (copy) engine::Destroy(copy.Get());
        world.Step(engine::World::kHeadlessFrame);
      }
    }
  }
  EXPECT_EQ(hub->L_Item->ChildCount(), 0u);
}

}  // namespace
