// The thrown bottles: where and how often they leave their areas, whom the fire burns and
// when, and the smoke's fixed depth.
#include "world/thrown_items.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "characters/avatar_resources.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "platform/physics.h"
#include "world/item_resources.h"
#include "world/map_element.h"
#include "world/stage_builder.h"
#include "world/stage_resources.h"

namespace {

using engine::Vec3;

class ThrownItems : public ::testing::Test {
 protected:
  static constexpr double kStep = engine::World::kFixedDeltaTime;

  ThrownItems() {
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->L_ActiveItem = &world.CreateObject("L_ActiveItem");
    engine::GameObject& round = world.CreateObject("GameManager");
    round.SetActive(false);  // no tick
    game = &round.AddComponent<GameManager>();
    hub->Game = game;
    engine::GameObject& phase = world.CreateObject("GameStart");
    phase.SetActive(false);
    game->GameStart = &phase.AddComponent<GameStart>();
    RegisterItemResources(world);
  }

  engine::GameObject& Bottle(const char* path, Vec3 at, bool gravity = true) {
    engine::GameObject* o =
        world.Instantiate(*world.LoadPrefab(path), at, engine::Quat::Identity(), hub->L_ActiveItem.Get());
    o->GetComponent<engine::Rigidbody>()->SetUseGravity(gravity);
    return *o;
  }
  engine::GameObject& Block(int layer, Vec3 at, Vec3 size) {
    engine::GameObject& o = world.CreateObject("Block");
    o.SetLayer(layer);
    o.SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    return o;
  }
  // The areas under L_ActiveItem: burning ones, or (fire false) smoke ones.
  std::vector<engine::GameObject*> Areas(bool fire) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : hub->L_ActiveItem->Children()) {
      bool bottle = o->GetComponent<Fire>() || o->GetComponent<Smoke>();
      if (!bottle && (o->GetComponent<FireTrigger>() != nullptr) == fire) out.push_back(o);
    }
    return out;
  }
  // An avatar standing still, with its body's collider and a second one on the same object.
  Player_Controller& Avatar(PlayerTeam side, bool mine, bool bot, Vec3 at) {
    engine::GameObject& o = world.CreateObject("Avatar");
    o.SetLayer(kPlayerLayer);
    o.SetTag(kPlayerTag);
    o.SetPosition(at);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    o.AddComponent<engine::CapsuleCollider>().SetRadius(0.3f);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    auto& pc = o.AddComponent<Player_Controller>();
    pc.SetEnabled(false);
    pc._team = side;
    pc._mine = mine;
    pc.AI = bot;
    pc.HP = &o.AddComponent<Player_HP>();
    return pc;
  }
  // How many times the avatar's health dropped while the steps ran.
  int BurnsOver(Player_Controller& pc, double seconds) {
    int burns = 0;
    int hp = pc.HP->HP;
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      world.Step(kStep);
      if (pc.HP->HP < hp) ++burns;
      hp = pc.HP->HP;
    }
    return burns;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }

  engine::World world{"thrown items"};
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  GameManager* game = nullptr;
};

TEST_F(ThrownItems, AFireBottleLeavesExactlyOneAreaJustAboveWhereItBursts) {
  const struct {
    const char* what;
    int layer;     // of the block under the bottle; 0: none
    int contacts;  // extra layer-13 contacts in the step of the first one
    double burstAfter;
  } cases[] = {
      {"on a layer-13 surface", kFireSurfaceLayer, 0, 0.3},
      {"two layer-13 contacts in one step", kFireSurfaceLayer, 2, 0.3},
      {"on another layer: it bounces on, bursting at 2.5 s", 8, 0, 2.5},
      {"no contact: in the air at 2.5 s", 0, 0, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* block = c.layer ? &Block(c.layer, {0, -0.5f, 0}, {4, 1, 4}) : nullptr;
    engine::GameObject& bottle = Bottle(kFireBottlePath, {0, 0.5f, 0}, c.layer != 0);
    engine::Ref<engine::GameObject> flying = &bottle;
    Vec3 last = bottle.Position();
    int steps = 0;
    while (flying && steps < 500) {
      last = bottle.Position();
      if (c.contacts && steps == 0) {
        engine::Collision hit{nullptr, block, nullptr, {}, {}};
        for (int i = 0; i < c.contacts; ++i) bottle.GetComponent<Fire>()->OnCollisionEnter(hit);
      }
      Steps(1), ++steps;
    }
    std::vector<engine::GameObject*> fires = Areas(true);
    ASSERT_EQ(fires.size(), 1u);
    if (!c.contacts) {
      EXPECT_NEAR(steps * kStep, c.burstAfter, c.layer == kFireSurfaceLayer ? 0.3 : 2 * kStep);
    }
    EXPECT_NEAR(fires[0]->Position().y, last.y + 0.05f, 0.05f);
    for (engine::GameObject* o : hub->L_ActiveItem->Children()) engine::Destroy(o);
    if (block) engine::Destroy(block);
    Steps(1);
  }
}

// On a stage built from the shipped pieces a bottle thrown as a survivor throws it (1.2 up,
// 6 units a second along the stage) bursts at its first touch of the stage, long before its
// timer: on a floor it lands on, or against the side wall it flies into.
TEST_F(ThrownItems, AFireBottleBurstsWhereItFirstTouchesABuiltStage) {
  ASSERT_TRUE(RegisterStageResources(world));
  std::optional<std::string> layout = DescribeStage(world, world.Rng(), StageShape{0, 3, 2});
  ASSERT_TRUE(layout);
  auto& level = world.CreateObject("Level").AddComponent<MapElement>();
  level.MapGenerate(*layout);
  Steps(1);  // the pieces' colliders take their places
  engine::Physics& physics = engine::PhysicsOf(world);
  const float middle = (level.max_X + level.maxX) / 2;
  const struct {
    const char* what;
    float x;
    int floor;
    float along;  // +1 toward maxX, -1 toward max_X
    bool wall;    // it meets the right wall before any floor
  } cases[] = {
      {"along the ground floor", middle, 0, 1, false},
      {"along the middle floor, the other way", middle, 1, -1, false},
      {"along the top floor", level.max_X + 1, 2, 1, false},
      {"into the right wall", level.maxX - 1, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject& bottle = Bottle(kFireBottlePath, {c.x, c.floor * 3 + 1.2f, 0});
    bottle.GetComponent<engine::Rigidbody>()->AddForce({6 * c.along, 0, 0}, engine::ForceMode::VelocityChange);
    engine::Ref<engine::GameObject> flying = &bottle;
    Vec3 last = bottle.Position();
    int steps = 0;
    while (flying && steps < 500) last = bottle.Position(), Steps(1), ++steps;
    EXPECT_LT(steps * kStep, 1.5);  // a contact, not the 2.5 s timer
    std::vector<engine::GameObject*> fires = Areas(true);
    ASSERT_EQ(fires.size(), 1u);
    Vec3 at = fires[0]->Position();
    EXPECT_NEAR(at.y, last.y + 0.05f, 0.05f);
    if (c.wall) {
      EXPECT_LT(at.x, level.maxX);
      EXPECT_GT(at.x, level.maxX - 0.5f);
      EXPECT_GT(at.y, c.floor * 3 + 0.3f);  // still in flight above the floor
    } else {
      auto ground = physics.Raycast(at, {0, -1, 0}, 1, physics.GetMask({"Land"}));
      ASSERT_TRUE(ground);
      EXPECT_LT(ground->distance, 0.3f);  // it lies on what it touched
    }
    for (engine::GameObject* o : hub->L_ActiveItem->Children()) engine::Destroy(o);
    Steps(1);
  }
}

// The stage's front and back edges are closed to avatars only: a bottle thrown across the
// depth flies past them as it does past the floor's edge, and neither bottle bursts there.
TEST_F(ThrownItems, BottlesThrownAcrossTheDepthFlyPastTheStagesEdges) {
  ASSERT_TRUE(RegisterStageResources(world));
  std::optional<std::string> layout = DescribeStage(world, world.Rng(), StageShape{0, 3, 2});
  ASSERT_TRUE(layout);
  auto& level = world.CreateObject("Level").AddComponent<MapElement>();
  level.MapGenerate(*layout);
  Steps(1);
  const float middle = (level.max_X + level.maxX) / 2;
  for (const char* path : {kFireBottlePath, kSmokeBottlePath})
    for (float toward : {-1.f, 1.f}) {
      SCOPED_TRACE(std::string(path) + (toward > 0 ? ", to the back" : ", to the front"));
      engine::GameObject& bottle = Bottle(path, {middle, 3 + 1.2f, 1.5f * toward});
      bottle.GetComponent<engine::Rigidbody>()->AddForce({0, 0, 6 * toward}, engine::ForceMode::VelocityChange);
      engine::Ref<engine::GameObject> flying = &bottle;
      Steps(25);  // half a second: well past the edge, not yet down to the ground floor's height
      ASSERT_TRUE(flying);
      EXPECT_GT(flying->Position().z * toward, 2.5f);
      EXPECT_TRUE(Areas(true).empty());
      EXPECT_TRUE(Areas(false).empty());
      for (engine::GameObject* o : hub->L_ActiveItem->Children()) engine::Destroy(o);
      Steps(1);
    }
}

TEST_F(ThrownItems, TheFireBurnsOnlyZombiesOwnedHereOnceASecond) {
  const struct {
    const char* what;
    PlayerTeam side;
    bool mine, bot;
    int burns;
  } cases[] = {
      {"a zombie owned here standing still", PlayerTeam::Zombie, true, false, 4},
      {"a zombie owned elsewhere", PlayerTeam::Zombie, false, false, 0},
      {"a survivor owned here", PlayerTeam::Human, true, false, 0},
      {"a zombie bot on the master", PlayerTeam::Zombie, true, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player_Controller& pc = Avatar(c.side, c.mine, c.bot, {0, 0.5f, 0});
    Steps(1);
    engine::GameObject& bottle = Bottle(kFireBottlePath, {0, 0.5f, 0}, false);
    bottle.GetComponent<Fire>()->Des();      // bursts where it is, on the avatar
    EXPECT_EQ(BurnsOver(pc, 3.2), c.burns);  // at once, then at 1, 2 and 3 s
    for (engine::GameObject* o : hub->L_ActiveItem->Children()) engine::Destroy(o);
    engine::Destroy(&pc.gameObject());
    Steps(1);
  }
}

TEST_F(ThrownItems, TheFireBurnsBeforeAndDuringPlayButNotOnTheEndScreen) {
  engine::Destroy(&game->GameStart->gameObject());
  const struct {
    const char* what;
    const char* phase;  // the phase object this client holds, or none
    int burns;
  } cases[] = {{"the ready phase", "GameReady", 3}, {"no phase at all", nullptr, 3}, {"the end screen", "GameEnd", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* phase = c.phase ? &world.CreateObject(c.phase) : nullptr;
    if (phase && std::string(c.phase) == "GameEnd") game->GameEnd = phase;
    if (phase && std::string(c.phase) == "GameReady") game->GameReady = phase;
    Player_Controller& pc = Avatar(PlayerTeam::Zombie, true, false, {0, 0.5f, 0});
    Steps(1);
    Bottle(kFireBottlePath, {0, 0.5f, 0}, false).GetComponent<Fire>()->Des();
    EXPECT_EQ(BurnsOver(pc, 2.2), c.burns);  // at once, then at 1 and 2 s
    for (engine::GameObject* o : hub->L_ActiveItem->Children()) engine::Destroy(o);
    engine::Destroy(&pc.gameObject());
    if (phase) engine::Destroy(phase);
    Steps(1);
  }
}

TEST_F(ThrownItems, SmokeStandsAtDepthMinus1Point6HalfAUnitAboveItsFirstContact) {
  Block(8, {0, -0.5f, 0.7f}, {4, 1, 4});
  engine::Ref<engine::GameObject> bottle = &Bottle(kSmokeBottlePath, {1, 0.4f, 0.7f});
  Vec3 last = bottle->Position();
  int steps = 0;
  while (bottle && steps < 200) last = bottle->Position(), Steps(1), ++steps;
  std::vector<engine::GameObject*> smoke = Areas(false);
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_NEAR(smoke[0]->Position().x, 1, 1e-3);
  EXPECT_NEAR(smoke[0]->Position().y, last.y + 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(smoke[0]->Position().z, -1.6f);
}

TEST_F(ThrownItems, BottlesPassThroughAvatars) {
  Player_Controller& pc = Avatar(PlayerTeam::Human, true, false, {0, 0, 0});
  Steps(1);
  engine::Ref<engine::GameObject> bottle = &Bottle(kSmokeBottlePath, {0, 2, 0});
  Steps(60);  // falls through the avatar into nothing
  ASSERT_TRUE(bottle);
  EXPECT_LT(bottle->Position().y, -1);
  EXPECT_TRUE(Areas(false).empty());
  (void)pc;
}

}  // namespace
