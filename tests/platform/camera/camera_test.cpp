// The camera's two projections and the main camera of a world.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace {

using engine::Camera;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Each axis is compared on its own, so a failure names the component that is off, and `what` names
// the case.
void ExpectNear(Vec3 got, Vec3 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// The members are built in the order world, scope, camera, all before the constructor's body runs.
// That order matters: the camera is created in the world and the body then poses it. They go in
// reverse, so the scope ends before its world does.
class CameraTest : public ::testing::Test {
 protected:
  // The pose is off the origin and turned about all three axes, so that a swapped axis or a
  // forgotten translation can't cancel out.
  CameraTest() {
    camera.gameObject().SetPosition({1, 2, -10});
    camera.gameObject().SetRotation(Quat::Euler(15, 30, 5));
    camera.fieldOfView = 50;
  }
  engine::World world;
  engine::World::Scope scope{world};
  Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
};

TEST_F(CameraTest, TheTwoProjectionsAreInversesOfEachOther) {
  // The centre, the four corners, an inner point and a fractional one, in pixels of the 1280 x 720
  // reference screen. No input service exists in this world, so no other size applies.
  const Vec2 points[] = {{640, 360}, {0, 0}, {1280, 720}, {0, 720}, {1280, 0}, {100, 650}, {1000.5f, 12.25f}};
  for (Vec2 p : points) {
    engine::Ray ray = camera.ScreenPointToRay(p);
    for (float distance : {0.f, 1.f, 7.5f, 300.f}) {
      Vec3 point = ray.GetPoint(distance);
      Vec3 screen = camera.WorldToScreenPoint(point);
      std::string what = engine::Concat(p.x, ",", p.y, " at ", distance);
      EXPECT_NEAR(screen.x, p.x, 1e-2f) << what;
      EXPECT_NEAR(screen.y, p.y, 1e-2f) << what;
      // Depth is measured along the camera's forward, not along the ray. Away from the centre the
      // two differ, so `distance` can't be compared with screen.z directly.
      float depth = Vec3::Dot(point - camera.gameObject().Position(), camera.gameObject().Forward());
      // The tolerance grows with depth, as float rounding does: about 0.3 at a depth of 300. The
      // max keeps it at 1e-3 for points nearer than 1.
      EXPECT_NEAR(screen.z, depth, 1e-3f * std::max(1.f, depth)) << what;
    }
  }
  // And from the world side: the ray through a point's screen point passes through it.
  for (Vec3 point : {Vec3{0, 0, 0}, Vec3{4, 5, 3}, Vec3{-2, 1, 20}}) {
    Vec3 screen = camera.WorldToScreenPoint(point);
    engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    // The direction is taken from the ray's own origin, which the next test places on the near
    // plane, not from the camera's position.
    Vec3 towards = (point - ray.origin).Normalized();
    ExpectNear(towards, ray.direction, 1e-4f, engine::Concat(point.x, ",", point.y, ",", point.z));
  }
}

TEST_F(CameraTest, TheCentreRayRunsAlongForwardFromTheNearPlane) {
  engine::Ray centre = camera.ScreenPointToRay({640, 360});
  Vec3 forward = camera.gameObject().Forward();
  ExpectNear(centre.direction, forward, 1e-5f, "direction");
  ExpectNear(centre.origin, camera.gameObject().Position() + forward * camera.nearClip, 1e-5f, "origin");
  // The top edge is half the field of view above it, the right edge further out by the aspect.
  const float tanHalf = std::tan(25 * 3.14159265f / 180);
  // Without a rotation the camera's axes are the world's, so y/z and x/z of a direction are
  // directly the slopes up and to the right.
  camera.gameObject().SetRotation(Quat::Identity());
  engine::Ray top = camera.ScreenPointToRay({640, 720});
  EXPECT_NEAR(top.direction.y / top.direction.z, tanHalf, 1e-5f);
  engine::Ray right = camera.ScreenPointToRay({1280, 360});
  // The field of view is vertical: half of the fixture's 50 degrees gives a slope of about 0.466
  // at the top edge, and times 1280/720 about 0.829 at the right edge.
  EXPECT_NEAR(right.direction.x / right.direction.z, tanHalf * 1280 / 720, 1e-5f);
  engine::Ray lowerLeft = camera.ScreenPointToRay({0, 0});
  EXPECT_LT(lowerLeft.direction.x, 0) << "the origin is the lower left";
  EXPECT_LT(lowerLeft.direction.y, 0);
}

// In a window the input's screen is the letterboxed canvas, of any size: a touch at a point of
// the canvas aims where the same point of the reference screen does.
TEST_F(CameraTest, ScreenPointsAreInTheInputScreensPixels) {
  const Vec2 reference[] = {{640, 360}, {0, 0}, {1280, 720}, {100, 650}};
  std::vector<engine::Ray> wanted;
  // The reference rays have to be taken before the input service is added, because from then on
  // its screen size decides what a pixel means.
  for (Vec2 p : reference) wanted.push_back(camera.ScreenPointToRay(p));
  auto& in = world.AddService<input::Input>();
  for (auto [w, h] : {std::pair{640, 360}, std::pair{1920, 1080}}) {
    in.SetScreenSize(w, h);
    // One scale serves both axes because both sizes keep the 16:9 shape. At 640 x 360 it is 0.5,
    // so {100, 650} becomes {50, 325}.
    const float scale = static_cast<float>(w) / 1280;
    for (size_t i = 0; i < wanted.size(); ++i) {
      Vec2 pixel{reference[i].x * scale, reference[i].y * scale};
      std::string what = engine::Concat(w, "x", h, " at ", pixel.x, ",", pixel.y);
      ExpectNear(camera.ScreenPointToRay(pixel).direction, wanted[i].direction, 1e-5f, what);
      Vec3 back = camera.WorldToScreenPoint(wanted[i].GetPoint(5));
      EXPECT_NEAR(back.x, pixel.x, 1e-2f) << what;
      EXPECT_NEAR(back.y, pixel.y, 1e-2f) << what;
    }
  }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNoPositiveDepth) {
  Vec3 at = camera.gameObject().Position();
  Vec3 forward = camera.gameObject().Forward();
  // The last point is the camera's own position, at depth 0, where a plain division by depth would
  // give infinity or NaN. The finite check below is there for it.
  const Vec3 behind[] = {at - forward * 5, at - forward * 0.5f + Vec3{1, 1, 0}, at};
  for (Vec3 p : behind) {
    Vec3 screen = camera.WorldToScreenPoint(p);
    EXPECT_LE(screen.z, 0) << p.x << "," << p.y << "," << p.z;
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
  }
  // Depth keeps its sign: 5 units behind reads as -5, not as 0 or 5.
  EXPECT_NEAR(camera.WorldToScreenPoint(at - forward * 5).z, -5, 1e-4f);
  ExpectNear(camera.WorldToScreenPoint(at + forward * 5), {640, 360, 5}, 1e-3f, "in front");
}

TEST(MainCamera, TheTaggedCameraElseTheFirstSwitchedOn) {
  engine::World world;
  engine::World::Scope scope(world);
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = world.CreateObject("First").AddComponent<Camera>();
  Camera& second = world.CreateObject("Second").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  // The order follows the moment of switching on, not of creation, so `first` now stands behind
  // `second`.
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &second) << "switched on again, it comes after the other";
  Camera& tagged = world.CreateObject("Tagged").AddComponent<Camera>();
  tagged.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &tagged);
  // The tag counts only while the camera's object is active, so the choice falls back to the
  // untagged ones.
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  engine::Destroy(&second.gameObject());
  // The frame lets the destruction finish before the next question. `first` is then the only
  // camera left switched on.
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(Camera::Main(), &first);
  engine::World other;
  EXPECT_EQ(Camera::Main(other), nullptr) << "each world has its own";
}

}  // namespace
