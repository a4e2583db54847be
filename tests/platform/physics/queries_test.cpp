// Rays (masks, lengths, triggers, parts of bodies), rays through the screen, overlaps.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/physics/scene.h"

namespace physics_test {
namespace {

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
    limb.SetParent(&avatar);
  }
  World w;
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
  const Case cases[] = {
      {{}, 100, TriggerHits::Hit, "Zone", 1.5f},
      {{}, 100, TriggerHits::Ignore, "Land", 4.5f},
      {{"Land"}, 100, TriggerHits::Hit, "Land", 4.5f},
      {{"Land"}, 4.4f, TriggerHits::Hit, nullptr, 0},
      {{"Wall"}, 100, TriggerHits::Hit, "Wall", 9.5f},
      {{"Wall"}, 9, TriggerHits::Hit, nullptr, 0},
      {{"Limb"}, 100, TriggerHits::Hit, "Limb", 21.5f},
      {{"Nothing"}, 100, TriggerHits::Hit, nullptr, 0},
  };
  for (const Case& c : cases) {
    LayerMask mask = kAllLayers;
    if (!c.layers.empty()) {
      mask = 0;
      for (auto name : c.layers) mask |= physics.GetMask({name});
    }
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 3}, c.length, mask, c.triggers);
    std::string what = Concat(c.layers.empty() ? "all" : c.layers[0], " ", c.length);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value()) << what;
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
  auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, physics.GetMask({"Land"}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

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
  EXPECT_NEAR(hit->distance, 10 - 0.5f - camera.nearClip, 1e-3f) << "measured from the near plane";
  EXPECT_FALSE(PhysicsOf(w).Raycast(camera, {640, 360}, 9).has_value()) << "beyond the ray's length";
  // Turned a quarter to the right, the centre looks along +x, at the other box.
  camera.gameObject().SetPosition({4.5f, 2, 0});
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
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f)), (std::vector<std::string>{"Zone", "Land"}));
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f, kAllLayers, TriggerHits::Ignore)),
            std::vector<std::string>{"Land"});
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 21}, 0.6f, physics.GetMask({"Limb"}))), std::vector<std::string>{"Limb"});
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 7.5f}, 0.5f).empty());
}

}  // namespace
}  // namespace physics_test
