// Rays (masks, lengths, triggers, parts of bodies), rays through the screen, overlaps.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/physics/scene.h"

namespace physics_test {
namespace {

// Casts rays and sphere overlaps into small scenes of boxes and compares what they meet, and how
// far away, with values worked out from the box faces. A fixture lines boxes up along +z, from a
// trigger to a part of a body, for the tests on masks, lengths, triggers and query counts. A
// parameterised test builds its own scene, alters it between two identical rays and requires the
// second to see the result though no physics step ran. Another test aims rays through a camera. A
// unit box reaches 0.5 from its centre, so one at z = 5 is met 4.5 from the origin.
class Rays : public ::testing::Test {
 protected:
  void SetUp() override {
    physics.SetLayerName(8, "Land");
    physics.SetLayerName(9, "Wall");
    physics.SetLayerName(10, "Zone");
    physics.SetLayerName(11, "Limb");
    Box(w, "Zone", {0, 0, 2}, Vec3::One(), true).SetLayer(10);
    Box(w, "Land", {0, 0, 5}).SetLayer(8);
    Box(w, "Wall", {0, 0, 10}).SetLayer(9);
    // A body with a part on another layer behind it.
    GameObject& avatar = Box(w, "Avatar", {0, 0, 20});
    Body(avatar).SetUseGravity(false);
    GameObject& limb = Box(w, "Limb", {0, 0, 22});
    limb.SetLayer(11);
    // Parenting comes after placing and keeps the world position: the limb stays at z = 22, and
    // the mask test counts on its near face at 21.5.
    limb.SetParent(&avatar);
  }
  World w;
  // Declared after the world because its initialiser uses it; members are initialised in
  // declaration order.
  Physics& physics = PhysicsOf(w);
};

TEST_F(Rays, TheNearestHitOnTheMaskWithinTheLengthCounts) {
  struct Case {
    std::vector<std::string_view> layers;  // empty: every layer
    float length;
    TriggerHits triggers;
    const char* hit;  // nullptr: no hit
    float distance;
  };
  // The lengths bracket the near faces: Land's is at 5 - 0.5 = 4.5, so 4.4 falls short, and Wall's
  // is at 9.5, so 9 does. Limb is hit at 21.5 although the Avatar box of the same body stands in
  // front at 19.5, because the mask goes by the collider's own layer. No layer is named "Nothing"
  // here, and such a mask must hit nothing.
  const Case cases[] = {
      {{}, 100, TriggerHits::Hit, "Zone", 1.5f},        {{}, 100, TriggerHits::Ignore, "Land", 4.5f},
      {{"Land"}, 100, TriggerHits::Hit, "Land", 4.5f},  {{"Land"}, 4.4f, TriggerHits::Hit, nullptr, 0},
      {{"Wall"}, 100, TriggerHits::Hit, "Wall", 9.5f},  {{"Wall"}, 9, TriggerHits::Hit, nullptr, 0},
      {{"Limb"}, 100, TriggerHits::Hit, "Limb", 21.5f}, {{"Nothing"}, 100, TriggerHits::Hit, nullptr, 0},
  };
  for (const Case& c : cases) {
    LayerMask mask = kAllLayers;
    if (!c.layers.empty()) {
      mask = 0;
      for (auto name : c.layers) mask |= physics.GetMask({name});
    }
    // The direction is three units long on purpose: length and distance must still count in world
    // units, so Land is expected at 4.5 and not at 1.5.
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 3}, c.length, mask, c.triggers);
    std::string what = Concat(c.layers.empty() ? "all" : c.layers[0], " ", c.length);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value()) << what;
      // The checks below dereference the hit, so a case that expects none has to stop here.
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << what;
    EXPECT_EQ(hit->collider->gameObject().Name(), c.hit) << what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << what;
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << what;
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f) << what;
  }
}

TEST_F(Rays, RaysSeeObjectsMovedSinceTheLastStep) {
  w.Find("Land")->SetPosition({0, 0, 3});
  // The mask keeps Zone out of the way, whose face at 1.5 would otherwise be met before Land's new
  // one at 3 - 0.5 = 2.5.
  auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, physics.GetMask({"Land"}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

// A change made between two queries, with no physics step between them.
enum class Target { Static, Kinematic, Dynamic, PartOfABody };
struct Change {
  const char* name;
  Target target;
  // Changes the scene; `target` is the box the ray met at distance 4.5, `mount` its parent.
  void (*change)(World& w, GameObject& target, GameObject& mount);
  float distance;  // where the ray meets something after the change; 0: nothing
};

class ChangesBetweenQueries : public ::testing::TestWithParam<Change> {};

// Both rays start at the origin and look along +z. The first proves that the box is where every
// case assumes, at 4.5, so a wrong second distance can be blamed on the change.
TEST_P(ChangesBetweenQueries, AreSeenByTheNextRayAndOverlap) {
  const Change& c = GetParam();
  World w;
  Physics& physics = PhysicsOf(w);
  // The box stands at z = 5 below a mount at the origin; a body's part hangs below a body far off.
  GameObject& mount = w.CreateObject("Mount");
  // The mount must be in place before the box is parented. The box then keeps z = 5 in the world,
  // 25 in front of its body, and moving the mount from 30 to 28 carries it to 3.
  if (c.target == Target::PartOfABody) {
    mount.SetPosition({0, 0, 30});
    Body(mount).SetUseGravity(false);
  }
  GameObject& target = Box(w, "Target", {0, 0, 5});
  target.SetParent(&mount);
  if (c.target == Target::Kinematic || c.target == Target::Dynamic)
    Body(target, c.target == Target::Kinematic).SetUseGravity(false);
  Steps(w, 2);
  auto before = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(before.has_value()) << c.name;
  ASSERT_NEAR(before->distance, 4.5f, 1e-3f) << c.name;

  // Guards the premise of the test: a change that let a physics step run would hide a query that
  // misses unsynchronised changes.
  const uint64_t steps = w.PhysicsStepCount();
  c.change(w, target, mount);
  ASSERT_EQ(w.PhysicsStepCount(), steps) << c.name;
  auto after = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100);
  // The sphere's centre lies 0.1 in front of the expected face and its radius is 0.2, so it
  // reaches 0.1 into the box. For a distance of 0 the result is not used.
  auto touching = physics.OverlapSphere({0, 0, c.distance - 0.1f}, 0.2f);
  if (c.distance == 0) {
    EXPECT_FALSE(after.has_value()) << c.name;
    return;
  }
  ASSERT_TRUE(after.has_value()) << c.name;
  EXPECT_NEAR(after->distance, c.distance, 1e-3f) << c.name;
  // Exactly one, so a collider reported twice fails as well as one not found.
  EXPECT_EQ(touching.size(), 1u) << c.name;
}

// A frame too short for a physics step: destroys take effect at its end.
void ShortFrame(World& w) { w.Step(World::kFixedDeltaTime / 4); }

// Each distance is the new centre minus the new half size. Scaled to 3, the box gives 5 - 1.5 =
// 3.5; under a parent at half scale, both shrink: 2.5 - 0.25 = 2.25. Turning the parent by 180
// degrees puts the box at z = -5, behind the ray. With only the body's component switched off, the
// collider stays and is still met at 4.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangesBetweenQueries,
    ::testing::Values(
        Change{"StaticMoved", Target::Static,
               [](World&, GameObject& box, GameObject&) { box.SetPosition({0, 0, 3}); }, 2.5f},
        Change{"KinematicMoved", Target::Kinematic,
               [](World&, GameObject& box, GameObject&) { box.SetPosition({0, 0, 3}); }, 2.5f},
        Change{"DynamicTeleported", Target::Dynamic,
               [](World&, GameObject& box, GameObject&) { box.SetPosition({0, 0, 3}); }, 2.5f},
        Change{"PartMovedOnItsBody", Target::PartOfABody,
               [](World&, GameObject& box, GameObject&) { box.SetPosition({0, 0, 3}); }, 2.5f},
        Change{"BodyOfThePartMoved", Target::PartOfABody,
               [](World&, GameObject&, GameObject& holder) { holder.SetPosition({0, 0, 28}); }, 2.5f},
        Change{"ParentOfStaticMoved", Target::Static,
               [](World&, GameObject&, GameObject& holder) { holder.SetPosition({0, 0, -2}); }, 2.5f},
        Change{"ParentOfKinematicTurned", Target::Kinematic,
               [](World&, GameObject&, GameObject& holder) { holder.SetRotation(Quat::Euler(0, 180, 0)); }, 0},
        Change{"Scaled", Target::Static,
               [](World&, GameObject& box, GameObject&) { box.SetLocalScale({3, 3, 3}); }, 3.5f},
        Change{"ParentScaled", Target::Static,
               [](World&, GameObject&, GameObject& holder) { holder.SetLocalScale({0.5f, 0.5f, 0.5f}); }, 2.25f},
        Change{"Resized", Target::Static,
               [](World&, GameObject& box, GameObject&) { box.GetComponent<BoxCollider>()->SetSize({3, 3, 3}); }, 3.5f},
        Change{"CentreMoved", Target::PartOfABody,
               [](World&, GameObject& box, GameObject&) { box.GetComponent<Collider>()->SetCenter({0, 0, -2}); }, 2.5f},
        Change{"CentreMovedOnItsOwnBody", Target::Dynamic,
               [](World&, GameObject& box, GameObject&) { box.GetComponent<Collider>()->SetCenter({0, 0, -2}); }, 2.5f},
        Change{"PartAddedToABody", Target::Kinematic,
               [](World& w, GameObject& box, GameObject&) { Box(w, "Nose", {0, 0, 3}).SetParent(&box); }, 2.5f},
        Change{"Reparented", Target::Static,
               [](World& w, GameObject& box, GameObject&) {
                 GameObject& shelf = w.CreateObject("Shelf");
                 shelf.SetPosition({0, 0, 10});
                 // Passing false keeps the local position instead of the world one: local z = 5 on
                 // a shelf at 10 makes 15, so the face is at 14.5.
                 box.SetParent(&shelf, false);
               },
               14.5f},
        Change{"Added", Target::Static, [](World& w, GameObject&, GameObject&) { Box(w, "New", {0, 0, 2}); }, 1.5f},
        Change{"Disabled", Target::Kinematic,
               [](World&, GameObject& box, GameObject&) { box.GetComponent<Collider>()->SetEnabled(false); }, 0},
        Change{"SwitchedOff", Target::PartOfABody,
               [](World&, GameObject& box, GameObject&) { box.SetActive(false); }, 0},
        Change{"BodySwitchedOff", Target::PartOfABody,
               [](World&, GameObject&, GameObject& holder) { holder.GetComponent<Rigidbody>()->SetEnabled(false); },
               4.5f},
        Change{"Destroyed", Target::Static,
               [](World& w, GameObject& box, GameObject&) {
                 engine::Destroy(&box);
                 ShortFrame(w);
               },
               0},
        Change{"ColliderDestroyed", Target::Dynamic,
               [](World& w, GameObject& box, GameObject&) {
                 // Only the collider goes; the object and its body remain, and must offer nothing
                 // to hit.
                 engine::Destroy(box.GetComponent<Collider>());
                 ShortFrame(w);
               },
               0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ScreenRays, ARayThroughTheScreenCentreHitsWhatTheCameraFaces) {
  World w;
  Box(w, "Target", {3, 2, 0});
  Box(w, "Aside", {6, 2, 0});
  auto& camera = w.CreateObject("Camera").AddComponent<Camera>();
  camera.gameObject().SetPosition({3, 2, -10});
  auto hit = PhysicsOf(w).Raycast(camera, {640, 360}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().Name(), "Target");
  EXPECT_NEAR(hit->point.z, -0.5f, 1e-3f);
  // The box's face is 9.5 from the camera, and the distance leaves out the stretch up to the near
  // plane. The shorter ray below misses only while nearClip is under 0.5.
  EXPECT_NEAR(hit->distance, 10 - 0.5f - camera.nearClip, 1e-3f) << "measured from the near plane";
  EXPECT_FALSE(PhysicsOf(w).Raycast(camera, {640, 360}, 9).has_value()) << "beyond the ray's length";
  // Turned a quarter to the right, the centre looks along +x, at the other box.
  camera.gameObject().SetPosition({4.5f, 2, 0});
  // From x = 4.5 the camera now has Target behind it and Aside's face one unit ahead, at x = 5.5.
  camera.gameObject().SetRotation(Quat::Euler(0, 90, 0));
  hit = PhysicsOf(w).Raycast(camera, {640, 360}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().Name(), "Aside");
}

TEST_F(Rays, OverlapSphereFindsTouchingCollidersOnTheMask) {
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().Name());
    return out;
  };
  // The sphere spans z = 2.3 to 4.7, just past Zone's far face at 2.5 and Land's near face at 4.5.
  // The comparison also fixes the order of the results.
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f)), (std::vector<std::string>{"Zone", "Land"}));
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f, kAllLayers, TriggerHits::Ignore)),
            std::vector<std::string>{"Land"});
  // Spanning 20.4 to 21.6, the sphere touches both Avatar, which ends at 20.5, and Limb, which
  // begins at 21.5; the mask alone leaves Avatar out.
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 21}, 0.6f, physics.GetMask({"Limb"}))),
            std::vector<std::string>{"Limb"});
  // From 7 to 8 lies in the gap between Land's end at 5.5 and Wall's start at 9.5.
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 7.5f}, 0.5f).empty());
}

TEST_F(Rays, EveryQueryCountsHitOrNotAndStepsCountNone) {
  // Taken by value, so the later queries cannot change it and only differences are compared.
  const QueryCounts before = physics.Queries();
  physics.Raycast({0, 0, 0}, {0, 0, 1}, 100);   // a hit
  physics.Raycast({0, 0, 0}, {0, 0, -1}, 100);  // nothing there
  physics.Raycast({0, 0, 0}, {0, 0, 0}, 100);   // refused: no direction
  physics.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, physics.GetMask({"Wall"}));
  physics.OverlapSphere({0, 0, 3.5f}, 1.2f);  // two found
  physics.OverlapSphere({0, 0, 3.5f}, 0);     // refused: no radius
  // A whole physics step, run before the second reading so that anything it added to the counts
  // would show.
  w.Step(World::kFixedDeltaTime);
  const QueryCounts after = physics.Queries();
  // Four casts, including the miss and the refused one, and below two overlaps, including the
  // refused one: a query counts when asked, whatever its outcome.
  EXPECT_EQ(after.raycasts - before.raycasts, 4u);
  EXPECT_EQ(after.overlaps - before.overlaps, 2u);
}

}  // namespace
}  // namespace physics_test
