// The shipped stage pieces keep avatars within the play depth: every floor is closed at its
// front and back by walls that are felt but not drawn.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/render.h"
#include "world/map_item.h"
#include "world/stage_builder.h"
#include "world/stage_resources.h"

namespace {

TEST(StageDepth, EveryShippedPieceHasAnUnseenWallInFrontOfAndBehindItsFloor) {
  engine::World world{"depth"};
  engine::World::Scope scope{world};
  ASSERT_TRUE(RegisterStageResources(world));
  engine::Physics& physics = engine::PhysicsOf(world);
  const engine::LayerMask land = physics.GetMask({"Land"});
  for (int type = 0; type < 4; ++type)
    for (int piece = 0; piece < PieceCountOf(type); ++piece) {
      SCOPED_TRACE(StagePiecePath(type, piece));
      engine::GameObject* o = world.Instantiate(*world.LoadPrefab(StagePiecePath(type, piece)), {}, engine::Quat::Identity());
      ASSERT_NE(o, nullptr);
      world.Step(engine::World::kFixedDeltaTime);
      const MapItem& item = *o->GetComponent<MapItem>();
      float left = item.Left->Position().x, right = item.Right->Position().x;
      float floor = item.DownFloor->Position().y;
      // Along the whole floor, at the feet, the middle and the head of a storey.
      for (float x = left + 0.2f; x < right; x += 0.5f)
        for (float up : {0.3f, 1.5f, 2.8f})
          for (float dz : {-1.0f, 1.0f}) {
            auto hit = physics.Raycast({x, floor + up, 0}, {0, 0, dz}, 3, land, engine::TriggerHits::Ignore);
            ASSERT_TRUE(hit) << "open at x " << x << ", " << up << " up, towards z " << dz;
            EXPECT_NEAR(hit->distance, 2, 0.01) << "at the floor's edge";
            EXPECT_EQ(hit->collider->gameObject().GetComponent<render::MeshRenderer>(), nullptr) << "not drawn";
          }
      engine::Destroy(o);
      world.Step(engine::World::kFixedDeltaTime);
    }
}

}  // namespace
