// Building a level from a layout text: pieces, ways down, inner walls and bounds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controls/camera_controll.h"
#include "core/main_manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "stage_test_blocks.h"
#include "world/map_element.h"
#include "world/map_item.h"
#include "world/stage_builder.h"
#include "world/stage_render_setup.h"
#include "world/stage_resources.h"

namespace {

class LevelBuild : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RegisterStagePieces(world, kTestPieces)); }

  MapElement& Build(const std::string& text) {
    auto& level = world.CreateObject("Level").AddComponent<MapElement>();
    level.MapGenerate(text);
    return level;
  }
  static const MapItem& Cell(const MapElement& level, size_t index) {
    return *level.gameObject().Child(index)->GetComponent<MapItem>();
  }
  static bool On(const engine::Ref<engine::GameObject>& part) { return part->ActiveSelf(); }

  engine::World world{"level", 3};
  engine::World::Scope scope{world};
};

// Two floors of three (pieces 1 and 2; 2 has no way down), a roof of three.
const char* kThreeWide = "0:2:3@1:0:0:1#1:-10:0:1#2:9:-0.25:1=1:0:3:1#2:-9:2.75:1#1:10:3:0=0:0:6.5#0:-12.5:6#0:12.5:6";

TEST_F(LevelBuild, PiecesStandWhereTheTextPutsThem) {
  MapElement& level = Build(kThreeWide);
  EXPECT_EQ(level.MapV, 2);
  EXPECT_EQ(level.MapH, 3);
  ASSERT_EQ(level.gameObject().ChildCount(), 9u);
  const std::pair<const char*, engine::Vec3> expected[] = {
      {"Map 1", {0, 0, 0}},    {"Map 1", {-10, 0, 0}},    {"Map 2", {9, -0.25f, 0}},
      {"Map 1", {0, 3, 0}},    {"Map 2", {-9, 2.75f, 0}}, {"Map 1", {10, 3, 0}},
      {"Map 0", {0, 6.5f, 0}}, {"Map 0", {-12.5f, 6, 0}}, {"Map 0", {12.5f, 6, 0}},
  };
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(level.gameObject().Child(i)->Name(), expected[i].first) << i;
    EXPECT_EQ(level.gameObject().Child(i)->Position(), expected[i].second) << i;
  }
}

TEST_F(LevelBuild, WaysDownOpenOnlyAboveTheGroundFloorAndWhereWritten) {
  MapElement& level = Build(kThreeWide);
  EXPECT_FALSE(On(Cell(level, 0).Down));  // ground floor: flag ignored, plate kept
  EXPECT_TRUE(On(Cell(level, 0).DownFloor));
  EXPECT_FALSE(On(Cell(level, 1).Down));
  EXPECT_TRUE(On(Cell(level, 3).Down));  // opened: the opening shows, not the plate
  EXPECT_FALSE(On(Cell(level, 3).DownFloor));
  EXPECT_TRUE(On(Cell(level, 4).DownFloor));  // flag 1 on a piece without a way down
  EXPECT_FALSE(On(Cell(level, 5).Down));      // closed
  EXPECT_TRUE(On(Cell(level, 5).DownFloor));
  EXPECT_TRUE(On(Cell(level, 6).DownFloor));  // the roof keeps its resource state
}

TEST_F(LevelBuild, OnlyTheOuterWallsRemain) {
  // (text, per cell of the first floor: left wall on, right wall on)
  const std::pair<const char*, std::vector<std::pair<bool, bool>>> table[] = {
      {kThreeWide, {{false, false}, {true, false}, {false, true}}},
      {"0:1:2@1:0:0:0#1:-10:0:0=0:0:3.5#0:-12.5:3", {{false, true}, {true, false}}},
      {"0:1:1@1:0:0:0=0:0:3.5", {{false, false}}},
  };
  for (auto& [text, walls] : table) {
    MapElement& level = Build(text);
    for (size_t j = 0; j < walls.size(); ++j) {
      EXPECT_EQ(On(Cell(level, j).Left), walls[j].first) << text << " cell " << j;
      EXPECT_EQ(On(Cell(level, j).Right), walls[j].second) << text << " cell " << j;
    }
    const MapItem& roof = Cell(level, level.gameObject().ChildCount() - 1);
    EXPECT_TRUE(On(roof.Left) && On(roof.Right));
  }
}

TEST_F(LevelBuild, BoundsLieInsideTheOutermostAnchorsAndNeverPastZero) {
  MapElement& level = Build(kThreeWide);
  EXPECT_FLOAT_EQ(level.max_X, -17.4f);  // the roof's left cell
  EXPECT_FLOAT_EQ(level.maxX, 17.4f);    // the roof's right cell
  EXPECT_FLOAT_EQ(level.max_Y, 0);       // nothing below 0
  EXPECT_FLOAT_EQ(level.maxY, 6.9f);     // the roof's centre left anchor at 7
  MapElement& away = Build("0:0:1@1:100:-20");
  EXPECT_FLOAT_EQ(away.max_X, 0);  // every left anchor lies right of 0
  EXPECT_FLOAT_EQ(away.maxX, 104.9f);
  EXPECT_FLOAT_EQ(away.max_Y, -19.9f);
  EXPECT_FLOAT_EQ(away.maxY, 0);
}

TEST_F(LevelBuild, ALadderCellPlacesTheLadder) {
  MapElement& level = Build("0:1:1@L:2:3");
  ASSERT_EQ(level.gameObject().ChildCount(), 1u);
  EXPECT_EQ(level.gameObject().Child(0)->Name(), "MapLadder");
  EXPECT_EQ(level.gameObject().Child(0)->Position(), (engine::Vec3{2, 3, 0}));
}

TEST_F(LevelBuild, ABadTextOrAMissingPieceBuildsNothing) {
  for (const char* text : {"", "0:1:1@1:0", "0:99999999:99999999@", "0:1:1@7:0:0", "1:1:1@1:0:0"}) {
    MapElement& level = Build(text);
    EXPECT_EQ(level.gameObject().ChildCount(), 0u) << text;
    EXPECT_EQ(level.MapV, 0) << text;
    EXPECT_EQ(level.MapH, 0) << text;
  }
}

TEST(StageSky, TypeOneShowsTheThirdMaterialOthersTheFirstOrSecond) {
  engine::Random rng(9);
  for (int type = 0; type < 4; ++type) {
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(PickSkyMaterial(type, rng));
    EXPECT_EQ(seen, (type == 1 ? std::set<int>{2} : std::set<int>{0, 1})) << type;
  }
}

// A built level dresses the camera's sky in the material its type picks; a camera without a
// sky, or with too few materials, keeps what it shows.
TEST_F(LevelBuild, TheLevelGivesTheCamerasSkyTheMaterialItsTypePicks) {
  auto& hub = world.CreateObject("MainManager").AddComponent<MainManager>();
  auto& camera = world.CreateObject("Camera").AddComponent<CameraControll>();
  hub.Camera = &camera;
  camera.Sky = &camera.gameObject().AddComponent<render::Skybox>();
  render::SkyMaterial day, dusk, night;
  day.top = {0, 0, 1, 1};
  dusk.top = {1, 0.5f, 0, 1};
  night.top = {0, 0, 0.1f, 1};
  camera.SkyMatarial = {day, dusk, night};
  // The test pieces again as pieces of stage type 1.
  std::string typeOne = kTestPieces;
  for (size_t at = typeOne.find("piece 0 "); at != std::string::npos; at = typeOne.find("piece 0 ", at))
    typeOne[at + 6] = '1';
  ASSERT_TRUE(RegisterStagePieces(world, typeOne));
  Build("1:1:1@1:0:0:1=0:0:3");
  EXPECT_EQ(camera.Sky->material, night) << "type 1 always takes the third";
  Build("0:1:1@1:0:0:1=0:0:3");
  EXPECT_TRUE(camera.Sky->material == day || camera.Sky->material == dusk);

  camera.SkyMatarial = {day};
  camera.Sky->material = dusk;
  Build("1:1:1@1:0:0:1=0:0:3");
  EXPECT_EQ(camera.Sky->material, dusk);
}

TEST(StageResources, TheShippedFileRegistersEveryPieceOfEveryType) {
  engine::World world{"assets"};
  ASSERT_TRUE(RegisterStageResources(world));
  for (int type = 0; type < 4; ++type) {
    const int counts[] = {51, 14, 16, 14};
    for (int n = 0; n < counts[type]; ++n) {
      const engine::Prefab* piece = world.LoadPrefab(StagePiecePath(type, n));
      ASSERT_TRUE(piece) << type << "/" << n;
      const MapItem* item = piece->Read().GetComponent<MapItem>();
      ASSERT_TRUE(item && item->Left && item->Right && item->DownFloor) << type << "/" << n;
    }
    EXPECT_FALSE(world.LoadPrefab(StagePiecePath(type, counts[type])));
    EXPECT_TRUE(world.LoadPrefab(StageLadderPath(type)));
  }
  EXPECT_TRUE(world.LoadPrefab("Map/MapElement"));
}

// Avatars spawn anywhere between the level's side bounds on any floor, so with the shipped
// pieces every such point must have ground below it: a fall from the ground floor is a death.
TEST(StageResources, EverySpawnPlaceOfAShippedLevelHasGroundBelow) {
  engine::World world{"assets", 11};
  engine::World::Scope scope(world);
  ASSERT_TRUE(RegisterStageResources(world));
  engine::Physics& physics = engine::PhysicsOf(world);
  for (int type = 0; type < 4; ++type)
    for (int width = 1; width <= 3; ++width) {
      auto text = DescribeStage(world, world.Rng(), StageShape{type, 3, width});
      ASSERT_TRUE(text) << type;
      auto& level = world.CreateObject("Level").AddComponent<MapElement>();
      level.MapGenerate(*text);
      world.Step(engine::World::kFixedDeltaTime);  // colliders take their places
      for (float x = level.max_X + 0.5f; x <= level.maxX - 0.5f; x += 0.25f)
        for (int floor = 0; floor < level.MapV; ++floor) {
          engine::Vec3 spawn{x, floor * 3 + 0.45f, 0};
          auto ground = physics.Raycast(spawn, {0, -1, 0}, spawn.y + 1, physics.GetMask({"Land"}));
          EXPECT_TRUE(ground) << "type " << type << ", width " << width << ": nothing below " << x << ", floor "
                              << floor;
        }
      world.Destroy(&level.gameObject());
      world.Step(engine::World::kFixedDeltaTime);
    }
}

TEST(StageResources, AMalformedFileRegistersNoPiece) {
  engine::World world{"bad"};
  for (const char* text : {"piece 0 1\npart Left -5 0 0\nend\n", "piece 0 1\nwobble\nend\n", "piece 0 1\n", "end\n",
                           "piece 0 1\npart Left -5 0 0\npart Right 5 0 0\npart DownFloor 0 0 0\n"
                           "box Nowhere Land Untagged 0 0 0 1 1 1\nend\n"}) {
    EXPECT_FALSE(RegisterStagePieces(world, text)) << text;
    EXPECT_FALSE(world.LoadPrefab(StagePiecePath(0, 1))) << text;
  }
}

}  // namespace
