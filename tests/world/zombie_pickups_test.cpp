// The local zombie's pickups: who may take one, what each kind gives, the 30 s lifetime, and
// the arrow that points at survivors, picks another when its survivor goes and then shrinks away.
#include <gtest/gtest.h>

#include "characters/avatar_resources.h"
#include "characters/player_controller.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "platform/physics.h"
#include "world/item_resources.h"
#include "world/item_zombie.h"
#include "world/object_arrow.h"

namespace {

using engine::Vec3;

// Runs zombie pickups and the arrow in a small world that holds just the hub, its survivor and
// item lists, the control manager and the camera. Tests create a pickup under L_ZombieItem, hand
// it an avatar through Exe or let a collider touch it, then step the world and look at what is
// left in that list and what changed on the managers. Removal shows only after a step, so a count
// taken straight after Exe would still include the old object.
class ZombiePickups : public ::testing::Test {
 protected:
  static constexpr double kStep = engine::World::kFixedDeltaTime;

  ZombiePickups() {
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->L_Human = &world.CreateObject("L_Human");
    hub->L_ZombieItem = &world.CreateObject("L_ZombieItem");
    controll = &world.CreateObject("ControllManager").AddComponent<ControllManager>();
    hub->Controll = controll;
    camera = &world.CreateObject("Main Camera").AddComponent<CameraControll>();
    camera->SetEnabled(false);  // holds AddZ; no easing in these tests
    hub->Camera = camera;
    RegisterItemResources(world);
  }

  // The kind number ends the prefab path, and the parent is the list whose child count tells the
  // tests whether the pickup is still there.
  Item_Zombie& Pickup(int kind, Vec3 at = {}) {
    engine::GameObject* o = world.Instantiate(*world.LoadPrefab(kZombiePickupPrefix + std::to_string(kind)), at,
                                              engine::Quat::Identity(), hub->L_ZombieItem.Get());
    return *o->GetComponent<Item_Zombie>();
  }
  // The controller is disabled and serves as a holder of the flags a pickup looks at. It has no
  // collider, so a test that needs a real touch adds one.
  Player_Controller& Avatar(PlayerTeam side, bool mine, bool bot = false, bool alive = true) {
    engine::GameObject& o = world.CreateObject("Avatar");
    auto& pc = o.AddComponent<Player_Controller>();
    pc.SetEnabled(false);
    pc._team = side;
    pc._mine = mine;
    pc.AI = bot;
    pc.Alive = alive;
    return pc;
  }
  // A bare object is enough: the arrow takes its targets from the children of L_Human.
  engine::GameObject& Survivor(Vec3 at) {
    engine::GameObject& o = world.CreateObject("Survivor", hub->L_Human.Get());
    o.SetPosition(at);
    return o;
  }
  std::vector<Object_Arrow*> Arrows() { return hub->L_ZombieItem->GetComponentsInChildren<Object_Arrow>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }

  engine::World world{"zombie pickups"};
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  ControllManager* controll = nullptr;
  CameraControll* camera = nullptr;
};

TEST_F(ZombiePickups, OnlyTheLivingLocalZombiePlayerTakesOne) {
  const struct {
    const char* what;
    PlayerTeam side;
    bool mine, bot, alive, taken;
  } cases[] = {
      {"the local zombie", PlayerTeam::Zombie, true, false, true, true},
      {"a remote zombie", PlayerTeam::Zombie, false, false, true, false},
      {"a zombie bot on the master", PlayerTeam::Zombie, true, true, true, false},
      {"the local survivor", PlayerTeam::Human, true, false, true, false},
      {"the local zombie's parked corpse", PlayerTeam::Zombie, true, false, false, false},
  };
  for (const auto& c : cases) {
    Item_Zombie& pickup = Pickup(Item_Zombie::kSpeedUp);
    // The start value differs from the 9 a taken pickup leaves, so a refused one is seen to leave
    // the speed alone.
    controll->ZombieItemSpeed = 2;
    pickup.Exe(&Avatar(c.side, c.mine, c.bot, c.alive));
    Steps(1);
    EXPECT_EQ(hub->L_ZombieItem->ChildCount() == 0, c.taken) << c.what;
    EXPECT_FLOAT_EQ(controll->ZombieItemSpeed, c.taken ? 9.0f : 2.0f) << c.what;
    // A refused pickup would otherwise stay in the list and spoil the next case's check for zero
    // children.
    for (engine::GameObject* o : hub->L_ZombieItem->Children()) engine::Destroy(o);
    Steps(1);
  }
  Pickup(Item_Zombie::kCamera).Exe(nullptr);
  Steps(1);
  EXPECT_EQ(hub->L_ZombieItem->ChildCount(), 1u) << "no avatar: the pickup stays";
}

TEST_F(ZombiePickups, TheCameraPickupPullsTheViewBack) {
  Pickup(Item_Zombie::kCamera).Exe(&Avatar(PlayerTeam::Zombie, true));
  EXPECT_FLOAT_EQ(camera->AddZ, 6);
}

TEST_F(ZombiePickups, OnlyTheAvatarsPlayerColliderOnLayer10TouchesIt) {
  Pickup(Item_Zombie::kSpeedUp, {0, 0, 0});
  // Both passes share one pickup, so the untagged body must come first: the tagged one takes it
  // and leaves nothing to touch.
  for (bool tagged : {false, true}) {
    Player_Controller& pc = Avatar(PlayerTeam::Zombie, true);
    engine::GameObject& body = pc.gameObject();
    body.SetLayer(kPlayerLayer);
    if (tagged) body.SetTag(kPlayerTag);
    // Starts well clear of the pickup, so that the later move to the origin is what brings the two
    // into contact.
    body.SetPosition({5, 0, 0});
    // Kinematic, so gravity does not carry the body off its spot during the steps.
    body.AddComponent<engine::Rigidbody>().SetKinematic(true);
    body.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
    Steps(2);
    body.SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_EQ(hub->L_ZombieItem->ChildCount() == 0, tagged) << (tagged ? "tagged" : "untagged");
    engine::Destroy(&body);
    Steps(1);
  }
}

TEST_F(ZombiePickups, AnUntakenPickupGoesAfter30Seconds) {
  Pickup(Item_Zombie::kCamera);
  // The cast drops any fraction of a step, at most one step for each of the two calls. At 0.02 s a
  // step they end near 29.9 s and 30.1 s, still on either side of the limit.
  Steps(static_cast<int>(29.9 / kStep));
  EXPECT_EQ(hub->L_ZombieItem->ChildCount(), 1u);
  Steps(static_cast<int>(0.2 / kStep));
  EXPECT_EQ(hub->L_ZombieItem->ChildCount(), 0u);
}

TEST_F(ZombiePickups, TheArrowPointsAtASurvivorRetargetsAndShrinksAwayIn2Point84Seconds) {
  // Both survivors stand at the arrow's own height of 1, so the directions are level: along +x to
  // this one, and along -z to the second.
  engine::GameObject& first = Survivor({10, 1, 0});
  Player_Controller& zombie = Avatar(PlayerTeam::Zombie, true);
  zombie.gameObject().SetPosition({0, 0, 0});
  Pickup(Item_Zombie::kArrow).Exe(&zombie);
  ASSERT_EQ(Arrows().size(), 1u);
  // This reference dies with the arrow, so the loop below asks Arrows() again each time and does
  // not touch it.
  Object_Arrow& arrow = *Arrows()[0];
  EXPECT_EQ(arrow.gameObject().Position(), (Vec3{0, 1, 0}));
  EXPECT_FLOAT_EQ(arrow.gameObject().LocalScale().x, 2.1f);
  Steps(2);  // picks its target, then turns to it
  EXPECT_EQ(arrow.target.Get(), &first);
  EXPECT_NEAR(arrow.gameObject().Forward().x, 1, 1e-3);
  engine::Destroy(&first);
  engine::GameObject& second = Survivor({0, 1, -8});
  // Starts at 3 to count the steps run on the next line; the 2 run before the first target was
  // checked are added at the end.
  int steps = 3;
  Steps(3);  // the first goes at the end of a frame; then the pick, then the turn
  EXPECT_EQ(arrow.target.Get(), &second);
  EXPECT_NEAR(arrow.gameObject().Forward().z, -1, 1e-3);
  while (!Arrows().empty() && steps < 1000) Steps(1), ++steps;
  // About 142 steps of 0.02 s, counted from the arrow's creation, so changing target must not
  // restart the shrinking. The loop's cap of 1000 keeps an arrow that never goes from hanging the
  // test.
  EXPECT_NEAR((steps + 2) * kStep, 2.84, 4 * kStep);
}

TEST_F(ZombiePickups, AnArrowWithNoSurvivorLeftIsRemoved) {
  Pickup(Item_Zombie::kArrow).Exe(&Avatar(PlayerTeam::Zombie, true));
  // The pickup makes its arrow even when L_Human is empty; the arrow itself finds no target and
  // goes within the two steps.
  ASSERT_EQ(Arrows().size(), 1u);
  Steps(2);
  EXPECT_TRUE(Arrows().empty());
}

}  // namespace
