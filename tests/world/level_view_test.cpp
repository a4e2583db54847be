// What a built level gives the 3D view: its pieces' boxes, coloured by what they are, merged
// into a few batches on the level root.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/physics.h"
#include "platform/render.h"
#include "world/map_element.h"
#include "world/stage_paint.h"
#include "world/stage_resources.h"

namespace {

// Follows a level from its layout text to what is drawn: MapGenerate builds the pieces, a
// StaticBatch on the level root merges their boxes into groups of one colour, and BuildDrawList
// turns those groups into draw items. A second test checks the colour and surface picked from a
// box's name and tag, then compares a single piece's meshes with its colliders. Colours are
// compared exactly, field by field, because groups are recognised by the stage's colour constants.
bool SameColour(render::Color a, render::Color b) {
  return std::tie(a.r, a.g, a.b, a.a) == std::tie(b.r, b.g, b.b, b.a);
}

class LevelView : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the pieces.
    ASSERT_TRUE(RegisterStageResources(world));
    view.position = {0, 3, -60};
  }
  engine::World world{"assets"};
  engine::World::Scope scope{world};
  render::View view;
};

TEST_F(LevelView, ABuiltLevelDrawsEveryShownBoxFromAFewMergedMeshes) {
  auto& level = world.CreateObject("Level").AddComponent<MapElement>();
  // Two floors of two cells and a roof row. Flag 1 stands on pieces 3 and 5, but the ground floor
  // ignores it, so only piece 5 opens a way down.
  level.MapGenerate("0:2:2@3:-5:0:1#4:5:0:0=5:-5:3:1#6:5:3:0=0:-5:6#0:5:6");
  const render::StaticBatch* batch = level.gameObject().GetComponent<render::StaticBatch>();
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Rebuilds(), 1);  // once for the level, not per piece

  render::DrawList list = render::BuildDrawList(world, view);
  // Drawing must use the meshes merged during the build; a second rebuild here would mean the work
  // is repeated for the view.
  EXPECT_EQ(batch->Rebuilds(), 1);
  auto shown = level.gameObject().GetComponentsInChildren<render::MeshRenderer>();
  // Keeps the count below meaningful: with no boxes, 0 == 0 would pass.
  ASSERT_GT(shown.size(), 20u);
  size_t merged = 0;
  std::set<std::string> kinds;
  render::MeshTable& meshes = render::RendererOf(world).meshes;
  for (const auto& group : batch->Groups()) {
    merged += group.pieces;
    // The merged vertices keep their boxes' surface patterns: floors are planks.
    const render::Mesh* mesh = meshes.Get(group.mesh);
    ASSERT_NE(mesh, nullptr);
    if (SameColour(group.color, kStageFloorColour)) {
      kinds.insert("floor");
      for (const render::Vertex& v : mesh->vertices) ASSERT_EQ(v.surface, static_cast<float>(render::Surface::Planks));
    }
    if (SameColour(group.color, kStageWallColour)) kinds.insert("wall");
    if (SameColour(group.color, kStageLadderColour)) kinds.insert("ladder");
  }
  // Equal sums mean that no shown box was left out of the groups or merged twice.
  EXPECT_EQ(merged, shown.size());
  EXPECT_EQ(kinds, (std::set<std::string>{"floor", "wall", "ladder"}));  // one way down is open
  EXPECT_EQ(list.items.size(), batch->Groups().size());
  EXPECT_LE(list.batches, 5);
  // A box that is also drawn by itself would appear twice, once alone and once in its group.
  for (const render::DrawItem& item : list.items)
    for (const render::MeshRenderer* box : shown) EXPECT_NE(item.source, box);
}

TEST_F(LevelView, BoxesTakeTheirColliderPlaceAndTheirKindsColour) {
  using render::Surface;
  struct Case {
    const char* part;
    const char* tag;
    render::Color want;
    Surface surface;
  };
  // Similar names must not be mixed up: "Floor" is planks, "DownFloor" is concrete, and "Down"
  // with the ladder tag takes the ladder's look.
  for (const Case& c : {Case{"Floor", "Untagged", kStageFloorColour, Surface::Planks},
                        Case{"DownFloor", "Untagged", kStageGroundColour, Surface::Concrete},
                        Case{"Left", "Untagged", kStageWallColour, Surface::Bricks},
                        Case{"Right", "Untagged", kStageWallColour, Surface::Bricks},
                        Case{"Down", "Obj_Ladder", kStageLadderColour, Surface::Plain},
                        Case{"Ladder", "Obj_Ladder", kStageLadderColour, Surface::Plain},
                        Case{"Crate", "Untagged", kStageCoverColour, Surface::Tiles}}) {
    EXPECT_TRUE(SameColour(StageBoxColour(c.part, c.tag), c.want)) << c.part;
    EXPECT_EQ(StageBoxSurface(c.part, c.tag), c.surface) << c.part;
  }

  engine::GameObject* piece = world.Instantiate(*world.LoadPrefab(StagePiecePath(0, 1)));
  ASSERT_NE(piece, nullptr);
  for (auto* box : piece->GetComponentsInChildren<engine::BoxCollider>(true)) {
    auto* look = box->gameObject().GetComponent<render::MeshRenderer>();
    // Skipped before the null check, since these boxes are not expected to have a renderer.
    if (box->gameObject().Name() == "EdgeBox") continue;  // the unseen walls at the depth's edges
    ASSERT_NE(look, nullptr) << box->gameObject().Name();
    render::MeshTable& meshes = render::RendererOf(world).meshes;
    const render::Mesh* mesh = meshes.Get(look->MeshIn(meshes));
    ASSERT_NE(mesh, nullptr);
    const render::Bounds& drawn = mesh->bounds;
    EXPECT_NEAR(drawn.Center().y, box->Center().y, 1e-4f) << box->gameObject().Name();
    // Extents are half sizes, so they are doubled to match the collider's full width.
    EXPECT_NEAR(drawn.Extents().x * 2, box->Size().x, 1e-4f) << box->gameObject().Name();
  }
}

}  // namespace
