// Local movement measured on a flat stage with the real avatar: the steady running speed per
// side and situation, the jumps with their cooldowns and health costs, the ladder, sitting,
// falling, and the stick's camera pan without an avatar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/avatar_resources.h"
#include "characters/player_hp.h"
#include "characters/player_land_checker.h"
#include "controls/keyboard_controls.h"
#include "controls/movement_rules.h"
#include "controls_world.h"
#include "core/avatar_motion.h"
#include "core/static_manager.h"
#include "platform/network.h"
#include "platform/physics.h"
#include "world/stage_resources.h"

namespace {

using engine::Vec3;

class Movement : public ControlsWorld {
 protected:
  void SetUp() override {
    net = &world.AddService<network::Client>(world);
    net->SetOfflineMode(true);
    Steps(2);
    net->JoinRandomRoom();
    Steps(2);
    ASSERT_TRUE(net->InRoom());
    RegisterAvatarResources(world);
    engine::PhysicsOf(world).SetLayerName(kLandLayer, "Land");
    Floor({0, -0.5f, 0}, {400, 1, 20});
  }

  engine::GameObject& Floor(Vec3 at, Vec3 size) {
    engine::GameObject& o = world.CreateObject("Floor");
    o.SetLayer(kLandLayer);
    o.SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    return o;
  }

  // The local player's avatar of a side, standing on the floor facing the camera.
  Player_Controller& Spawn(PlayerTeam side, int hp = 100, Vec3 at = {0, 0.05f, 0}) {
    bool zombie = side == PlayerTeam::Zombie;
    network::CreationData data{zombie, false, "Tester", 1, 0, 0, 0, 1, false};
    engine::GameObject* o = net->Instantiate(zombie ? Player_Controller::kZombiePath : Player_Controller::kHumanPath,
                                             at, engine::Quat::Euler(0, 180, 0), 0, std::move(data));
    EXPECT_NE(o, nullptr);
    controll->PC = o;
    camera->Target = o;
    game->GameTeam = side;
    controll->JumprestTime = 0;  // each case starts with the buttons ready
    pc = o->GetComponent<Player_Controller>();
    RunSeconds(1);  // set up and settled on the floor
    EXPECT_TRUE(pc->Land && pc->Land->isLand);
    pc->HP->HP = hp;
    return *pc;
  }

  void Stick(float x, float y) { input::Current().SetStick({x, y}); }
  engine::Rigidbody& Body() { return *pc->rb; }
  float Param(const char* name) { return pc->ani->GetFloat(name); }

  // The speed along x, averaged over the last second of a few seconds of full right stick.
  float SteadyRunSpeed() {
    Stick(1, 0);
    RunSeconds(4);
    float start = pc->gameObject().Position().x;
    RunSeconds(1);
    float speed = pc->gameObject().Position().x - start;
    Stick(0, 0);
    return speed;
  }

  network::Client* net = nullptr;
  Player_Controller* pc = nullptr;
};

// The push per step over the drag per step (counted twice above the slow speeds).
constexpr float Balance(float push) { return push / (2 * movement::kDrag * 0.02f); }
// What the floor's friction takes off the balance, at most.
constexpr float kFriction = 0.25f;

TEST_F(Movement, TheSteadyRunSpeedPerSideAndHealthBand) {
  const struct {
    const char* what;
    PlayerTeam side;
    int hp;
    bool ready, finalMinute;
    float addSpeed, itemSpeed;
    float push;       // per step at full stick
    float animSpeed;  // the animator's "Speed" while running
  } cases[] = {
      {"survivor", PlayerTeam::Human, 100, false, false, 0, 0, 1, 1},
      {"survivor at 15 HP", PlayerTeam::Human, 15, false, false, 0, 0, 0.8f, 1},
      {"survivor at 14 HP", PlayerTeam::Human, 14, false, false, 0, 0, 0.8f, 0.2f},
      {"survivor, ready phase", PlayerTeam::Human, 100, true, false, 0, 0, 1.15f, 1},
      {"survivor, escape boost", PlayerTeam::Human, 100, false, false, 60, 0, 1.15f, 1},
      {"zombie", PlayerTeam::Zombie, 100, false, false, 0, 0, 0.78f, 1},
      {"zombie at 5 HP", PlayerTeam::Zombie, 5, false, false, 0, 0, 0.78f, 1},
      {"zombie, ready phase", PlayerTeam::Zombie, 100, true, false, 0, 0, 0.35f, 1},
      {"zombie, speed-up", PlayerTeam::Zombie, 100, false, false, 0, 60, 0.95f, 2},
      {"zombie, final minute", PlayerTeam::Zombie, 100, false, true, 0, 0, 1.1f, 2},
      {"zombie, final minute, speed-up", PlayerTeam::Zombie, 100, false, true, 0, 60, 1.2f, 2},
  };
  engine::GameObject* ready = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Spawn(c.side, c.hp);
    if (c.ready) ready = &world.CreateObject("GameReady");
    game->GameReady = ready && c.ready ? ready : nullptr;
    game->a60sec = c.finalMinute;
    controll->AddSpeed = c.addSpeed;
    controll->ZombieItemSpeed = c.itemSpeed;
    float speed = SteadyRunSpeed();
    EXPECT_LE(speed, Balance(c.push) + 0.05f);
    EXPECT_GE(speed, Balance(c.push) - kFriction);
    std::printf("  %-32s %5.2f m/s (push %.3f a step, balance %.2f)\n", c.what, speed, c.push, Balance(c.push));
    Stick(1, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(Param("Speed"), c.animSpeed);
    Stick(0, 0);
    RunSeconds(2);  // the drag stops it, and it stands
    EXPECT_LT(Body().Velocity().x, 0.45f);
    EXPECT_FLOAT_EQ(Param("Speed"), movement::StandingSpeedParameter(c.side == PlayerTeam::Zombie, c.hp));
    world.Destroy(&pc->gameObject());
    Steps(1);
  }
}

TEST_F(Movement, ZombieJumpsCostEightHealthWhileMoreThanAMinuteIsLeft) {
  const struct {
    const char* what;
    int hp, clock;
    bool jumps;
    int hpAfter;
    float rest;
  } cases[] = {
      {"8 HP, 61 s left: refused", 8, 67, false, 8, 1},
      {"8 HP, 60 s left: free", 8, 66, true, 8, 2.8f},
      {"9 HP before the final minute", 9, 67, true, 1, 3.5f},
      {"full health", 100, 150, true, 92, 3.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Spawn(PlayerTeam::Zombie, c.hp);
    game->GameTime = c.clock;
    Stick(1, 0);  // face right
    RunSeconds(1);
    Stick(0, 0);
    RunSeconds(1.5);
    float x = pc->gameObject().Position().x;
    controll->Jump();
    EXPECT_EQ(pc->HP->HP, c.hpAfter);
    EXPECT_FLOAT_EQ(controll->JumprestTime, c.rest);
    EXPECT_EQ(pc->ani->GetBool("Jump"), c.jumps);
    RunSeconds(0.5);
    if (c.jumps) {
      // Two side pushes, 13 and 13.5, 0.12 s apart: far along its facing.
      EXPECT_GT(pc->gameObject().Position().x - x, 2);
      EXPECT_FALSE(pc->ani->GetBool("Jump"));  // Jump2 after 0.5 s
    } else {
      EXPECT_NEAR(pc->gameObject().Position().x, x, 0.05f);
    }
    // Refused while the cooldown runs.
    int hp = pc->HP->HP;
    controll->Jump();
    EXPECT_EQ(pc->HP->HP, hp);
    world.Destroy(&pc->gameObject());
    Steps(1);
  }
}

TEST_F(Movement, TheUpJumpNeedsMoreThanFiveHealthEarlyAndCostsNone) {
  const struct {
    int hp, clock;
    bool jumps;
    float rest;
  } cases[] = {{5, 67, false, 1}, {6, 67, true, 3.5f}, {5, 66, true, 2.45f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    Spawn(PlayerTeam::Zombie, c.hp);
    game->GameTime = c.clock;
    controll->UpJump();
    EXPECT_EQ(pc->HP->HP, c.hp);
    EXPECT_FLOAT_EQ(controll->JumprestTime, c.rest);
    Steps(10);
    EXPECT_EQ(pc->gameObject().Position().y > 0.5f, c.jumps);
    EXPECT_EQ(pc->ani->GetBool("Jump"), c.jumps);
    RunSeconds(0.6);
    EXPECT_FALSE(pc->ani->GetBool("Jump"));  // Jump2 after 0.75 s
    world.Destroy(&pc->gameObject());
    Steps(1);
  }
}

TEST_F(Movement, ASurvivorJumpsEveryOnePointSevenSecondsAndOnlyFromTheGround) {
  Spawn(PlayerTeam::Human);
  // Facing the camera (heading 180): no side push... it faces along z, straight up.
  controll->Jump();
  EXPECT_FLOAT_EQ(controll->JumprestTime, StaticManager::Human_Jump_Rest_Time);
  Steps(1);
  EXPECT_NEAR(Body().Velocity().x, 0, 1e-3f);
  EXPECT_GT(Body().Velocity().y, 3);
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    peak = std::max(peak, pc->gameObject().Position().y);
  }
  EXPECT_NEAR(peak, 3.7f * 3.7f / (2 * 9.81f), 0.15f);
  EXPECT_EQ(pc->motionType, AvatarMotion::none);  // back on the ground, never a fall
  EXPECT_GT(controll->JumprestTime, 0);
  controll->Jump();  // still cooling down
  Steps(5);
  EXPECT_LT(pc->gameObject().Position().y, 0.2f);
  RunSeconds(0.6);
  ASSERT_LE(controll->JumprestTime, 0);
  // In the air: refused.
  pc->gameObject().SetPosition({0, 4, 0});
  Steps(3);
  controll->Jump();
  EXPECT_LE(controll->JumprestTime, 0);
  RunSeconds(2);
  // Sitting: refused.
  controll->Sit();
  controll->Jump();
  EXPECT_LE(controll->JumprestTime, 0);
}

TEST_F(Movement, FallingOffAnEdgeAfterAFifthOfASecondAndLanding) {
  Floor({20, -3.5f, 0}, {10, 1, 20});  // a lower floor beyond the stage's end
  Spawn(PlayerTeam::Human, 100, {199, 0.05f, 0});
  Stick(1, 0);
  float offGround = -1;
  for (int i = 0; i < 200 && pc->motionType != AvatarMotion::Fall; ++i) {
    Steps(1);
    if (offGround < 0 && !pc->Land->isLand) offGround = static_cast<float>(world.Time());
  }
  Stick(0, 0);
  ASSERT_EQ(pc->motionType, AvatarMotion::Fall);
  EXPECT_NEAR(static_cast<float>(world.Time()) - offGround, 0.2f, 0.05f);
  Steps(1);
  EXPECT_EQ(pc->ani->GetInteger("MotionType"), -1);
  EXPECT_TRUE(Body().UseGravity());
  pc->gameObject().SetPosition({20, -2.9f, 0});  // onto the lower floor
  RunSeconds(1);
  EXPECT_EQ(pc->motionType, AvatarMotion::none);
  EXPECT_EQ(pc->ani->GetInteger("MotionType"), 0);
  EXPECT_FLOAT_EQ(controll->FallChktime, 0);
}

TEST_F(Movement, ALadderIsClimbedAtTwoAndAHalfUnitsASecondWithoutGravity) {
  engine::GameObject& ladder = world.CreateObject("Ladder");
  ladder.SetPosition({3, 5, 0});
  ladder.SetTag("Obj_Ladder");
  auto& box = ladder.AddComponent<engine::BoxCollider>();
  box.SetSize({1, 10, 2});
  box.SetTrigger(true);
  Spawn(PlayerTeam::Human, 100, {3, 0.05f, 0});
  ASSERT_EQ(pc->motionType, AvatarMotion::Ladder);
  controll->Sit();  // changes nothing, but disarms the button
  EXPECT_EQ(pc->motionType, AvatarMotion::Ladder);
  EXPECT_FALSE(controll->_sitActive);
  Stick(0, 1);
  RunSeconds(1);
  EXPECT_FALSE(Body().UseGravity());
  EXPECT_EQ(pc->ani->GetInteger("MotionType"), 1);
  float y = pc->gameObject().Position().y;
  RunSeconds(1);
  float climb = pc->gameObject().Position().y - y;
  std::printf("  ladder climb %.2f units/s (balance %.2f)\n", climb, Balance(movement::kLadderUpPush));
  EXPECT_NEAR(climb, Balance(movement::kLadderUpPush), 0.05f);
  EXPECT_LT(engine::Quat::Angle(pc->gameObject().Rotation(), engine::Quat::Identity()), 1);  // facing the ladder
  // Let go: it hangs there, slowed by the drag on every axis.
  Stick(0, 0);
  RunSeconds(1);
  EXPECT_LT(std::abs(Body().Velocity().y), 0.1f);
  EXPECT_EQ(pc->motionType, AvatarMotion::Ladder);
  controll->Jump();
  EXPECT_LE(controll->JumprestTime, 0);  // no jumps from a ladder
}

TEST_F(Movement, SittingTogglesOncePerSecondAndTheStickStandsUp) {
  Spawn(PlayerTeam::Human);
  controll->Sit();
  EXPECT_EQ(pc->motionType, AvatarMotion::Sit);
  Steps(1);
  EXPECT_EQ(pc->ani->GetInteger("MotionType"), 2);
  controll->Sit();  // disarmed for a second
  EXPECT_EQ(pc->motionType, AvatarMotion::Sit);
  RunSeconds(1.1);
  EXPECT_EQ(pc->motionType, AvatarMotion::Sit);  // sitting stays, on the ground
  controll->Sit();
  EXPECT_EQ(pc->motionType, AvatarMotion::none);
  RunSeconds(1.1);
  controll->Sit();
  ASSERT_EQ(pc->motionType, AvatarMotion::Sit);
  Stick(-1, 0);
  Steps(1);
  EXPECT_EQ(pc->motionType, AvatarMotion::none);
  // An action running: the stick does nothing.
  Stick(0, 0);
  RunSeconds(2);
  engine::GameObject& counter = world.CreateObject("ActionCounter");
  controll->ActionCounter = &counter;
  float x = pc->gameObject().Position().x;
  Stick(1, 0);
  RunSeconds(1);
  EXPECT_NEAR(pc->gameObject().Position().x, x, 0.01f);
  counter.SetActive(false);
  RunSeconds(1);
  EXPECT_GT(pc->gameObject().Position().x, x + 2);
}

TEST_F(Movement, TheZombieSpeedUpRunsDownOnlyWhileTheStickIsHeld) {
  Spawn(PlayerTeam::Zombie);
  controll->ZombieItemSpeed = 9;
  RunSeconds(3);
  EXPECT_FLOAT_EQ(controll->ZombieItemSpeed, 9);
  Stick(1, 0);
  RunSeconds(7.5);
  EXPECT_NEAR(controll->ZombieItemSpeed, 1.5f, 0.03f);
  EXPECT_NEAR(Param("Speed"), movement::to2(controll->ZombieItemSpeed), 0.021f);
  RunSeconds(2);
  EXPECT_LE(controll->ZombieItemSpeed, 0);
  EXPECT_FLOAT_EQ(Param("Speed"), 1);
}

TEST_F(Movement, TheKeyboardRunsAndJumpsLikeTheStickAndTheButton) {
  using Key = KeyboardControls::Key;
  Spawn(PlayerTeam::Human);
  KeyboardControls keys;
  ApplyKey(keys, Key::Left, true);
  RunSeconds(2);
  EXPECT_LT(Body().Velocity().x, -3.5f);
  ApplyKey(keys, Key::Left, false);
  RunSeconds(2);
  EXPECT_GT(Body().Velocity().x, -0.45f);
  ApplyKey(keys, Key::Jump, true);
  EXPECT_FLOAT_EQ(controll->JumprestTime, StaticManager::Human_Jump_Rest_Time);
  Steps(1);
  EXPECT_GT(Body().Velocity().y, 3);
}

TEST_F(ControlsWorld, WithoutAnAvatarTheStickPansTheCameraAndStopsTheAutomaticSpectator) {
  Join();
  camera->gameObject().SetPosition({0, 6, -11});
  input::Current().SetStick({0.8f, -0.5f});
  Steps(10);
  EXPECT_FALSE(controll->inGameSpecter);
  EXPECT_NEAR(CameraAt().x, 2, 1e-4f);
  EXPECT_NEAR(CameraAt().y, 6 - 1.25f, 1e-4f);
  input::Current().SetStick({});
  Steps(10);
  EXPECT_NEAR(CameraAt().x, 2, 1e-4f);  // it stays where the stick left it
}

}  // namespace
