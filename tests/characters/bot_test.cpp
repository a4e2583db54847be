// Bots on small stages built for each test, steered by this client as the room's master.
#include <gtest/gtest.h>

#include "characters/player_ai.h"
#include "characters/player_hp.h"
#include "characters/player_land_checker.h"
#include "characters/player_motion.h"
#include "combat_world.h"
#include "world/stage_resources.h"

namespace avatar_test {
namespace {

// Checks how bots steer, jump, climb and pick targets through Player_AI. SetUp opens a play phase
// before every test, since outside it steering gives no thrust. Some tests set the bot's state by
// hand, call one AI method directly and read the change in the body's pending velocity. Others
// build a stage from boxes and step frames until the bot arrives or the time is up. Where frames
// would let the AI's own timers disturb a check made by hand, those timers are cancelled first.
class Bots : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    StartPlay();
  }
  // A part of the stage; `at` is the centre, relative to kFloor.
  engine::GameObject& Box(engine::Vec3 at, engine::Vec3 size, bool ladder = false) {
    engine::GameObject& o = world->CreateObject(ladder ? "Ladder" : "Block");
    // Blocks go on kLandLayer. A ladder is kept off it and its collider is a trigger, so a bot can
    // move into the ladder instead of being stopped by it.
    o.SetLayer(ladder ? 0 : kLandLayer);
    if (ladder) o.SetTag(Player_Motion::kLadderTag);
    o.SetPosition(kFloor + at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(ladder);
    return o;
  }
  Player_AI& AI(Player_Controller& bot) { return *bot.gameObject().GetComponentInChildren<Player_AI>(); }
  // A bot that keeps walking toward `goal` (relative to kFloor).
  void Send(Player_AI& ai, engine::Vec3 goal) {
    ai.TargetPos = kFloor + goal;
    ai.ztime = 100;
  }
  engine::Vec3 At(const Player_Controller& a) const { return a.gameObject().Position() - kFloor; }
  // The condition is tested before each frame and once more after the last one, so a condition met
  // by the final frame still counts.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // The thrust of one steering step from standing still.
  float OneStep(Player_Controller& bot) {
    // With no velocity left there is nothing to brake, so the result is thrust alone. The
    // difference is taken because pushes queued earlier may still be pending.
    bot.rb->SetVelocity({});
    engine::Vec3 before = bot.rb->PendingVelocityChange();
    AI(bot).FixedUpdate();
    return (bot.rb->PendingVelocityChange() - before).Length();
  }
};

TEST_F(Bots, ThrustPerStepBySideHealthGroundAndFinalMinute) {
  Player_Controller& survivor = Bot({}, {0, 30, 0});
  Player_Controller& zombie = Bot({.zombie = true}, {5, 30, 0});
  Frames(1);
  struct Case {
    const char* what;
    Player_Controller* bot;
    int hp;
    bool ground, lastMinute;
    float laddertime, thrust;
  } cases[] = {
      {"survivor", &survivor, 30, true, false, 0, 1.1f},
      {"weak survivor", &survivor, 29, true, false, 0, 0.88f},
      {"weak survivor in the air", &survivor, 29, false, false, 0, 0.88f},
      {"zombie", &zombie, 20, true, false, 0, 0.79f},
      {"zombie, final minute", &zombie, 20, true, true, 0, 1.05f},
      {"weak zombie in the air", &zombie, 20, false, true, 0, 0.632f},
      {"zombie in the air just after a climb", &zombie, 20, false, true, 0.5f, 1.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.bot->HP->HP = c.hp;
    // No frame runs between these assignments and the steering step, so the values set by hand
    // hold although the bot hangs at y 30.
    c.bot->Land->isLand = c.ground;
    game().a60sec = c.lastMinute;
    Player_AI& ai = AI(*c.bot);
    ai.laddertime = c.laddertime;
    ai.ladder = false;
    ai.addv = {};
    ai.tp = {1, 0, 0};
    EXPECT_NEAR(OneStep(*c.bot), c.thrust, 1e-4);
  }
  EndPlay();
  // OneStep clears the velocity first, so braking has nothing to work on and the change must be
  // zero.
  EXPECT_NEAR(OneStep(survivor), 0, 1e-6) << "outside the ready and play phases bots only brake";
}

TEST_F(Bots, TheJumpTable) {
  struct Case {
    const char* what;
    bool zombie, blocked;
    engine::Vec3 first, second;  // velocity changes at once and 0.1 s later
    // A range, because a free survivor's rest may fall anywhere from 1.75 to 5; the other rows set
    // both ends to the same value.
    float restMin, restMax;
    int hpCost;
  } cases[] = {
      {"zombie, blocked", true, true, {3, 5, 0}, {}, 2.75f, 2.75f, 3},
      {"zombie, free", true, false, {14.5f, 3, 0}, {14.5f, 0, 0}, 2.75f, 2.75f, 3},
      {"survivor, blocked", false, true, {3, 4.6f, 0}, {}, 2, 2, 0},
      {"survivor, free", false, false, {4.5f, 3.7f, 0}, {}, 1.75f, 5, 0},
  };
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player_Controller& bot = Bot({.zombie = c.zombie}, {x += 5, 30, 0});
    bot.rb->SetUseGravity(false);
    Frames(1);
    Player_AI& ai = AI(bot);
    ai.CancelInvoke();  // no ticks of its own
    // A yaw of 90 turns forward to +x, so the forward part of each push can be read from x alone.
    bot.gameObject().SetRotation(engine::Quat::Euler(0, 90, 0));
    bot.Land->isLand = true;
    ai.JumprestTime = 0;
    engine::GameObject& wall = world->CreateObject("Wall");
    // The contact is set by hand: the wall object has no collider and would never be sensed on its
    // own.
    ai.Foward->Coll = c.blocked ? &wall : nullptr;
    bot.HP->HP = 50;
    engine::Vec3 before = bot.rb->PendingVelocityChange();
    ai.Jump();
    engine::Vec3 push = bot.rb->PendingVelocityChange() - before;
    EXPECT_NEAR(push.x, c.first.x, 1e-4);
    EXPECT_NEAR(push.y, c.first.y, 1e-4);
    EXPECT_GE(ai.JumprestTime, c.restMin);
    EXPECT_LE(ai.JumprestTime, c.restMax);
    EXPECT_EQ(bot.HP->HP, 50 - c.hpCost);
    EXPECT_TRUE(bot.ani->GetBool("Jump"));
    // Asked before the call by hand below, so it shows that Jump itself scheduled the second push,
    // and did so for the free zombie alone.
    EXPECT_EQ(ai.IsInvoking("ZombieJump2"), c.second.x != 0);
    // A new baseline is needed because no frame has run and the first push is still pending;
    // measured from the old one, x would read 14.5 + 14.5 = 29.
    before = bot.rb->PendingVelocityChange();
    ai.ZombieJump2();
    if (c.second.x != 0) {
      EXPECT_NEAR((bot.rb->PendingVelocityChange() - before).x, c.second.x, 1e-4);
    }
    RunFor(0.75);
    EXPECT_FALSE(bot.ani->GetBool("Jump"));
    engine::Destroy(&wall);
  }
}

// The 3 HP left equal the price of one zombie jump, so paying would leave 0. Jump gives up with a
// rest of 1 instead of 2.75 and takes no health.
TEST_F(Bots, AWeakZombieNeverJumps) {
  Player_Controller& bot = Bot({.zombie = true}, {0, 30, 0});
  Frames(1);
  Player_AI& ai = AI(bot);
  bot.Land->isLand = true;
  ai.JumprestTime = 0;
  bot.HP->HP = 3;
  ai.Jump();
  EXPECT_EQ(ai.JumprestTime, 1);
  EXPECT_FALSE(bot.ani->GetBool("Jump"));
  EXPECT_EQ(bot.HP->HP, 3);
}

// The ladder fills x 2 to 3 and ends at the upper floor's edge and height. The wall behind it, x
// 3.3 to 3.9, blocks the way underneath, so walking straight at the target does not get the bot
// up.
TEST_F(Bots, AZombieBotClimbsALadderToItsTargetsFloor) {
  Box({8, 2.75f, 0}, {10, 0.5f, 4});       // the upper floor, top at y 3, from x 3
  Box({3.6f, 1.25f, 0}, {0.6f, 2.5f, 4});  // a wall under its edge
  Box({2.5f, 1.5f, 0}, {1, 3, 1}, true);   // the ladder up
  Player_Controller& target = Create({.name = "Up"}, {7, 3, 0});
  Player_Controller& bot = Bot({.zombie = true, .name = "Climber"}, {1, 0, 0});
  Frames(1);
  Player_AI& ai = AI(bot);
  ai.Target = &target.gameObject();
  ai.ztime = 100;
  bool climbed = false;
  EXPECT_TRUE(RunUntil(
      [&] {
        // Remembered across frames, because the bot may be off the ladder again by the frame in
        // which it stands on the upper floor.
        climbed = climbed || ai.ladder;
        return At(bot).y > 2.9f && At(bot).x > 3.2f && bot.Land->isLand;
      },
      20))
      << "at " << At(bot).x << ", " << At(bot).y;
  EXPECT_TRUE(climbed);
}

// The block covers x 2.5 to 3.5 and z -0.5 to 0.5, and bot and target both start at z 0, so a z
// beyond 0.5 can only come from going round it.
TEST_F(Bots, AZombieBotSideStepsAnObstacle) {
  Box({3, 0.75f, 0}, {1, 1.5f, 1});
  Player_Controller& target = Create({.name = "Behind"}, {7, 0, 0});
  Player_Controller& bot = Bot({.zombie = true}, {0, 0, 0});
  Frames(1);
  AI(bot).Target = &target.gameObject();
  AI(bot).ztime = 100;
  EXPECT_TRUE(RunUntil([&] { return At(bot).x > 4; }, 10)) << "at " << At(bot).x << ", " << At(bot).z;
  EXPECT_GT(std::abs(At(bot).z), 0.5f) << "round the side";
}

// The walking run is the control: the same gap with the jump held back must not be crossed. The
// runs are 30 apart, so neither can use the other's floors.
TEST_F(Bots, AZombieBotsJumpCarriesItOverAGap) {
  for (bool jump : {true, false}) {
    SCOPED_TRACE(jump ? "jumping" : "walking");
    float base = jump ? 100 : 130;
    Box({base - 5, -0.25f, 0}, {10, 0.5f, 4});     // over the pit, nothing below
    Box({base + 6.5f, -0.25f, 0}, {10, 0.5f, 4});  // a gap of 1.5
    // The target waits far below while the bot settles and is moved into reach just before the
    // check made by hand.
    Player_Controller& target = Create({.name = "Across"}, {base + 4, -20, 0});
    target.rb->SetUseGravity(false);
    Player_Controller& bot = Bot({.zombie = true}, {base - 0.4f, 0, 0});
    bot.gameObject().SetRotation(engine::Quat::Euler(0, 90, 0));
    RunFor(0.3);
    Player_AI& ai = AI(bot);
    ai.CancelInvoke("Checking2");
    ai.Target = &target.gameObject();
    ai.ztime = 100;
    ai.JumprestTime = jump ? 0 : 100;
    target.gameObject().SetPosition(kFloor + engine::Vec3{base + 4, 0.1f, 2});
    ai.Checking2();  // it has a target within reach: it jumps
    RunFor(1.5);
    EXPECT_EQ(At(bot).y > -0.5f && At(bot).x > base + 1.5f, jump) << "at " << At(bot).x << ", " << At(bot).y;
  }
}

// Near is 3 away and Far 12. Below is only 1 away along the floor but 6 down, so a choice that
// ignored height would take it instead of Near.
TEST_F(Bots, AZombieBotOnAnUpperFloorPicksTheSurvivorInReachAndChasesIt) {
  Box({5, 5.75f, 0}, {30, 0.5f, 4});  // a floor at y 6
  Player_Controller& far = Create({.name = "Far"}, {12, 6, 0});
  Player_Controller& below = Create({.name = "Below"}, {1, 0, 0});
  Player_Controller& near = Create({.name = "Near"}, {3, 6, 0});
  Player_Controller& bot = Bot({.zombie = true}, {0, 6, 0});
  RunFor(0.3);
  Player_AI& ai = AI(bot);
  ai.CancelInvoke("Checking2");
  ai.Checking2();
  EXPECT_EQ(ai.Target.Get(), &near.gameObject()) << "not the one a floor below, nor the one out of reach";
  EXPECT_GE(ai.ztime, 15);
  (void)far, (void)below;
  float start = (At(near) - At(bot)).Length();
  RunFor(1);
  EXPECT_LT((At(near) - At(bot)).Length(), start - 1) << "closing in";
}

TEST_F(Bots, ASurvivorBotFleesAZombieOnItsFloorOnly) {
  Box({5, 5.75f, 0}, {30, 0.5f, 4});
  Player_Controller& bot = Bot({.name = "Runner"}, {0, 6, 0});
  Player_Controller& zombie = Create({.zombie = true, .name = "Z"}, {1.5f, 3.2f, 0});
  zombie.rb->SetUseGravity(false);
  RunFor(0.3);
  Player_AI& ai = AI(bot);
  ai.CancelInvoke("Checking2");
  // A marker value: a check that finds no threat leaves the 3 alone, while one that starts a
  // flight raises it to 15 or more.
  ai.ztime = 3;
  // Placed from the bot's present position, since it may have walked during the 0.3 s.
  zombie.gameObject().SetPosition(bot.gameObject().Position() + engine::Vec3{1.5f, -2.8f, 0});
  ai.Checking2();
  EXPECT_EQ(ai.ztime, 3) << "a zombie a floor below is no threat";
  zombie.gameObject().SetPosition(bot.gameObject().Position() + engine::Vec3{1.5f, 0, 0});
  engine::Vec3 old = ai.TargetPos;
  ai.Checking2();
  EXPECT_GE(ai.ztime, 15);
  EXPECT_NE(ai.TargetPos, old) << "a new point to run to";
}

}  // namespace
}  // namespace avatar_test
