// The side-view camera: the follow with its look-ahead and pull-back, the punch-in, the
// listening point, and the spectator's modes and picks.
#include <gtest/gtest.h>

#include <set>

#include "controls/name_view_camera.h"
#include "controls_world.h"
#include "platform/physics.h"

namespace {

using engine::Vec3;

// Checks where the side-view camera goes, frame by frame, in its two roles. With a Target it
// follows that object, leading by its speed and pulling back by AddZ; without one it is a
// spectator that watches the avatar in Follow or, when inGameSpecter is off, stays where it is.
// Positions are eased, so the tests run for seconds before they compare and allow a small
// tolerance. The tests on ControlsWorld use the spectator role, apart from the last, which turns a
// name label.
class CameraFollow : public ControlsWorld {
 protected:
  // A target drifting along x at a steady speed, without gravity.
  engine::GameObject& Drifting(float vx) {
    engine::GameObject& o = world.CreateObject("Avatar");
    o.SetPosition({3, 1, 0.5f});
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({vx, 0, 0});
    camera->Target = &o;
    return o;
  }
};

// Half the speed, cut to 0.5 either way: 0.4 leads by 0.2, while 4.2 would lead by 2.1 and is held
// at 0.5. A negative speed leads to the left.
TEST_F(CameraFollow, LeadsAlongXByHalfTheSpeedAtMostHalfAUnit) {
  const struct {
    float vx;
    float lead;
  } cases[] = {{0, 0}, {0.4f, 0.2f}, {-0.6f, -0.3f}, {4.2f, 0.5f}, {-10, -0.5f}};
  for (auto c : cases) {
    engine::GameObject& target = Drifting(c.vx);
    // Starts each case from no lead, so the result does not depend on the speed of the case
    // before.
    camera->addX = 0;
    RunSeconds(8);
    EXPECT_NEAR(camera->addX, c.lead, 0.01f) << c.vx;
    EXPECT_NEAR(CameraAt().x - target.Position().x, c.lead, 0.02f) << c.vx;
    EXPECT_NEAR(CameraAt().y, target.Position().y + camera->fary, 1e-4f) << c.vx;
    // The distance eases to -farz whatever the avatar's own depth.
    EXPECT_NEAR(CameraAt().z, -camera->farz, 1e-3f) << c.vx;
    // Removes the old target, so that just the one made by the next Drifting call is left to
    // follow.
    world.Destroy(&target);
  }
}

TEST_F(CameraFollow, APullBackOfSixRaisesByPointNineAndFadesOverTwelveSeconds) {
  engine::GameObject& target = Drifting(0);
  // Lets the camera take its height over the target before the pull-back is set.
  Steps(1);
  camera->AddZ = 6;
  world.Step(kStep);  // one frame: the height takes the whole pull-back at once
  EXPECT_NEAR(CameraAt().y - target.Position().y, camera->fary + 0.9f, 1e-3f);
  // One frame of the 6 s has already run. The pull-back fades by 0.5 a second, so 3 of 6 are left,
  // and the height, 0.15 for each unit, is down from 0.9 to 0.45.
  RunSeconds(6 - kStep);
  EXPECT_NEAR(camera->AddZ, 3, 0.02f);
  EXPECT_NEAR(CameraAt().y - target.Position().y, camera->fary + 0.45f, 0.01f);
  // The distance follows the pull-back as it fades.
  EXPECT_LT(CameraAt().z, -(camera->farz + 2.5f));
  // 12.1 s in all, just past the 12 s that 6 units take to fade. The height is back at once, but
  // the distance trails behind and needs the further 5 s.
  RunSeconds(6.1);
  EXPECT_LE(camera->AddZ, 0);
  EXPECT_NEAR(CameraAt().y - target.Position().y, camera->fary, 1e-4f);
  RunSeconds(5);
  EXPECT_NEAR(CameraAt().z, -camera->farz, 1e-3f);
}

TEST_F(CameraFollow, APunchInComesCloserFiveTimesAndEasesBack) {
  Drifting(0);
  RunSeconds(3);
  camera->AddZ = 6;  // the punches go to 1.5 - farz all the same
  camera->CameraWake();
  EXPECT_FLOAT_EQ(CameraAt().z, 1.5f - camera->farz);
  // CameraWake itself makes the first punch before any frame runs, so the count starts at 1.
  int punches = 1;
  float last = CameraAt().z;
  for (int frame = 0; frame < 90; ++frame) {
    Steps(1);
    // Between punches the camera eases away and its z falls, so a rise of more than 0.5 within one
    // frame can only be a new punch.
    if (CameraAt().z > last + 0.5f) ++punches;  // pulled in again
    last = CameraAt().z;
  }
  EXPECT_EQ(punches, 5);
  EXPECT_EQ(camera->RunningRoutines("Wake"), 0);
  // Long enough for the pull-back of 6 to fade and then for the distance to settle.
  RunSeconds(20);
  EXPECT_NEAR(CameraAt().z, -camera->farz, 0.01f);
}

TEST_F(ControlsWorld, TheListeningPointStandsAboveWhatTheCameraWatches) {
  // Already at the spectator's distance, so the easing has nothing to do and the camera stays at x
  // 1, y 2. The listening point is 1 above that, at depth 0.
  camera->gameObject().SetPosition({1, 2, -camera->specterfar});
  controll->inGameSpecter = false;
  Join();  // a free spectator: the camera stays put
  RunSeconds(0.55);
  EXPECT_EQ(camera->AL->Position(), (Vec3{1, 3, 0}));
  Player_Controller& zombie = Standing(PlayerTeam::Zombie, {-4, 0, 0});
  camera->Follow = &zombie;
  RunSeconds(0.5);
  EXPECT_EQ(camera->AL->Position(), (Vec3{-4, 1, 0}));
  engine::GameObject& own = world.CreateObject("Own");
  own.SetPosition({7, 3, 1});
  // Follow still names the zombie, so this also shows that a Target takes precedence.
  camera->Target = &own;
  RunSeconds(0.5);
  EXPECT_EQ(camera->AL->Position(), (Vec3{7, 4, 1}));
}

TEST_F(ControlsWorld, TheAutomaticSpectatorWatchesAZombieAndPicksAnotherWhenItLeaves) {
  Standing(PlayerTeam::Human, {2, 0, 0});
  Player_Controller& first = Standing(PlayerTeam::Zombie, {-6, 3, 0});
  Player_Controller& second = Standing(PlayerTeam::Zombie, {9, 6, 0});
  Steps(1);
  ASSERT_TRUE(camera->Follow);
  EXPECT_EQ(camera->Follow->_team, PlayerTeam::Zombie);
  // A zombie is watched for 60 s, so the 4 s below cannot bring a change of pick.
  EXPECT_NEAR(camera->ftime, 60, 0.1f);
  Player_Controller* watched = camera->Follow.Get();
  RunSeconds(4);
  EXPECT_NEAR(Vec3::Distance(CameraAt(), watched->gameObject().Position() + Vec3{0, 3, -camera->specterfar}), 0, 0.01f);

  // It dies: the camera stays on its body until the body goes.
  watched->Alive = false;
  // The same move a death makes: out of the living and under L_PlayerGC. It alone must not make
  // the camera look elsewhere.
  watched->gameObject().SetParent(hub->L_PlayerGC.Get());
  Steps(5);
  EXPECT_EQ(camera->Follow.Get(), watched);
  world.Destroy(&watched->gameObject());
  Steps(2);
  Player_Controller* other = watched == &first ? &second : &first;
  EXPECT_EQ(camera->Follow.Get(), other);
  RunSeconds(4);
  EXPECT_NEAR(Vec3::Distance(CameraAt(), other->gameObject().Position() + Vec3{0, 3, -camera->specterfar}), 0, 0.01f);

  // No zombie left: a survivor.
  world.Destroy(&other->gameObject());
  Steps(2);
  ASSERT_TRUE(camera->Follow);
  EXPECT_EQ(camera->Follow->_team, PlayerTeam::Human);
}

TEST_F(ControlsWorld, SecretSurvivorsAloneAreWatchedATenthOfASecondEach) {
  Standing(PlayerTeam::Human, {0, 0, 0}, true);
  Standing(PlayerTeam::Human, {5, 0, 0}, true);
  Steps(1);
  ASSERT_TRUE(camera->Follow);
  EXPECT_FLOAT_EQ(camera->ftime, 0.1f);
  std::set<Player_Controller*> seen;
  // With 0.1 s for each pick, 100 steps hold many new picks, enough for both survivors to turn up.
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    seen.insert(camera->Follow.Get());
    EXPECT_LE(camera->ftime, 0.1f);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ControlsWorld, WithNobodyToWatchTheSpectatorStaysAndLooksAgain) {
  camera->gameObject().SetPosition({4, 5, -11});
  RunSeconds(2);
  EXPECT_FALSE(camera->Follow);
  // Compared exactly: with nobody to watch there is no easing at all, not even towards the
  // spectator's distance.
  EXPECT_EQ(CameraAt(), (Vec3{4, 5, -11}));
  Player_Controller& late = Standing(PlayerTeam::Human, {0, 0, 0});
  Steps(1);
  EXPECT_EQ(camera->Follow.Get(), &late);
}

TEST_F(ControlsWorld, TheFreeSpectatorOnlyEasesBackToItsDistance) {
  Join();
  // Switches off the automatic mode, so the zombie created next must not be picked up as Follow.
  controll->inGameSpecter = false;
  Standing(PlayerTeam::Zombie, {-6, 3, 0});
  camera->gameObject().SetPosition({2, 7, -4});
  RunSeconds(5);
  EXPECT_FALSE(camera->Follow);
  EXPECT_NEAR(CameraAt().x, 2, 1e-5f);
  EXPECT_NEAR(CameraAt().y, 7, 1e-5f);
  EXPECT_NEAR(CameraAt().z, -camera->specterfar, 1e-3f);
  // Back to automatic: it goes to the zombie.
  controll->inGameSpecter = true;
  RunSeconds(5);
  // The zombie stands at (-6, 3, 0) and the view is 3 higher, hence y 6.
  EXPECT_NEAR(Vec3::Distance(CameraAt(), Vec3{-6, 6, -camera->specterfar}), 0, 0.01f);
}

TEST_F(ControlsWorld, TheSpectatorButtonPicksBothSidesButSkipsALoneSecretSurvivor) {
  Player_Controller& open = Standing(PlayerTeam::Human, {0, 0, 0});
  Player_Controller& zombie = Standing(PlayerTeam::Zombie, {3, 0, 0});
  std::set<Player_Controller*> picked;
  // The pick varies from call to call; 40 calls give both sides ample chance to appear. Each pick
  // by the button lasts 15 s.
  for (int i = 0; i < 40; ++i) {
    camera->getFollow(false);
    picked.insert(camera->Follow.Get());
    EXPECT_FLOAT_EQ(camera->ftime, 15);
  }
  EXPECT_EQ(picked, (std::set<Player_Controller*>{&open, &zombie}));

  // Now secret, the survivor is passed over as long as a zombie can be watched instead.
  open.Secret = true;
  for (int i = 0; i < 40; ++i) {
    camera->getFollow(false);
    EXPECT_EQ(camera->Follow.Get(), &zombie);
  }
  // Survivors only: a secret one is watched briefly.
  world.Destroy(&zombie.gameObject());
  Steps(1);
  // With true, the secret survivor is accepted, but for 0.1 s instead of 15.
  camera->getFollow(true);
  EXPECT_EQ(camera->Follow.Get(), &open);
  EXPECT_FLOAT_EQ(camera->ftime, 0.1f);
}

}  // namespace

namespace {

TEST_F(ControlsWorld, ANameLabelTurnedWithItsAvatarIsSetBackToFaceTheCamera) {
  engine::GameObject& avatar = world.CreateObject("Avatar");
  // A child of the avatar, so it would inherit each turn below if NameViewCamera did not set it
  // back.
  engine::GameObject& label = world.CreateObject("NameText", &avatar);
  label.AddComponent<NameViewCamera>();
  avatar.SetRotation(engine::Quat::Euler(0, 90, 0));
  Steps(1);
  // Compares the label's rotation in the world, not relative to the avatar, with no rotation at
  // all; 90 and 270 degrees cover both sideways facings.
  EXPECT_LT(engine::Quat::Angle(label.Rotation(), engine::Quat::Identity()), 0.1f);
  avatar.SetRotation(engine::Quat::Euler(0, 270, 0));
  Steps(1);
  EXPECT_LT(engine::Quat::Angle(label.Rotation(), engine::Quat::Identity()), 0.1f);
}

}  // namespace
