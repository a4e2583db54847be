// The shipped stage pieces keep avatars within the play depth: every floor is closed at its
// front and back by walls that are felt but not drawn, on a layer of their own.
#include <gtest/gtest.h>

#include "characters/avatar_resources.h"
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
  const engine::LayerMask edge = physics.GetMask({kStageEdgeLayerName});
  for (int type = 0; type < 4; ++type)
    for (int piece = 0; piece < PieceCountOf(type); ++piece) {
      SCOPED_TRACE(StagePiecePath(type, piece));
      engine::GameObject* o =
          world.Instantiate(*world.LoadPrefab(StagePiecePath(type, piece)), {}, engine::Quat::Identity());
      ASSERT_NE(o, nullptr);
      world.Step(engine::World::kFixedDeltaTime);
      const MapItem& item = *o->GetComponent<MapItem>();
      float left = item.Left->Position().x, right = item.Right->Position().x;
      float floor = item.DownFloor->Position().y;
      // Along the whole floor, at the feet, the middle and the head of a storey.
      for (float x = left + 0.2f; x < right; x += 0.5f)
        for (float up : {0.3f, 1.5f, 2.8f})
          for (float dz : {-1.0f, 1.0f}) {
            auto hit = physics.Raycast({x, floor + up, 0}, {0, 0, dz}, 3, edge, engine::TriggerHits::Ignore);
            ASSERT_TRUE(hit) << "open at x " << x << ", " << up << " up, towards z " << dz;
            EXPECT_NEAR(hit->distance, 2, 0.01) << "at the floor's edge";
            EXPECT_EQ(hit->collider->gameObject().GetComponent<render::MeshRenderer>(), nullptr) << "not drawn";
          }
      engine::Destroy(o);
      world.Step(engine::World::kFixedDeltaTime);
    }
}

// A bot's body is held by the solid sphere at its feet, which meets only the stage: walking
// off the depth, it stops at the unseen wall.
TEST(StageDepth, AnAvatarsFeetStopAtTheUnseenWalls) {
  engine::World world{"depth"};
  engine::World::Scope scope{world};
  ASSERT_TRUE(RegisterStageResources(world));
  RegisterAvatarResources(world);
  world.Instantiate(*world.LoadPrefab(StagePiecePath(0, 1)), {}, engine::Quat::Identity());
  for (float dz : {-1.0f, 1.0f}) {
    SCOPED_TRACE(dz);
    engine::GameObject& foot = world.CreateObject("Foot");
    foot.SetLayer(kAvatarFootLayer);
    foot.SetPosition({0, 0.1f, 0});
    auto& body = foot.AddComponent<engine::Rigidbody>();
    foot.AddComponent<engine::SphereCollider>().SetRadius(kAvatarFootRadius);
    body.AddForce({0, 0, 5 * dz}, engine::ForceMode::VelocityChange);
    for (int i = 0; i < 50; ++i) world.Step(engine::World::kFixedDeltaTime);
    EXPECT_LT(foot.Position().z * dz, 2);
    EXPECT_GT(foot.Position().y, 0);  // still on the floor
    engine::Destroy(&foot);
    world.Step(engine::World::kFixedDeltaTime);
  }
}

}  // namespace
