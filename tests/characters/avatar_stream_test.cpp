// The avatar's state stream: what the owner writes, and how a receiver follows, extrapolates,
// turns, snaps and pins. The receiver here is a plain object with the stream component and
// no network view, which is how every client that does not own an avatar runs it.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/player_position.h"
#include "characters/player_zombie.h"
#include "controls/controll_manager.h"
#include "support/game/avatar_world.h"

namespace avatar_test {
namespace {

// The receiver is fed by hand through ReadState, so a test decides when an update arrives and how
// old it is.
class AvatarStream : public AvatarWorld {
 protected:
  void SetUp() override {
    AvatarWorld::SetUp();
    receiver = &world->CreateObject("Remote").AddComponent<Player_Position>();
    receiver->gameObject().SetPosition(kFloor);
    Frames(1);
  }
  engine::GameObject& remote() { return receiver->gameObject(); }
  // An update sent `age` seconds ago.
  void Receive(engine::Vec3 first, engine::Vec3 second, double age = 0) {
    receiver->ReadState({first, second, {}}, net().Time() - age);
  }
  // The world's object owns this component; the fixture just points to it.
  Player_Position* receiver = nullptr;
};

TEST_F(AvatarStream, TheOwnerWritesRoundedVelocityYawAndPositionOrTheGrabbedVictim) {
  Player_Controller& zombie = Bot({.zombie = true}, {0, 0, 0});
  Player_Controller& victim = Bot({}, {3, 0, 0});
  // Keeps physics from moving the zombie away from the exact position set below.
  zombie.rb->SetKinematic(true);
  zombie.gameObject().SetPosition({1.23456f, 2.71828f, -0.0061f});
  zombie.gameObject().SetRotation(engine::Quat::Euler(0, 271.6f, 0));
  zombie.Velocity = {1.26f, 9, -0.34f};
  network::ObjectState state;
  zombie.Position->WriteState(state);
  EXPECT_NEAR(state.first.x, 1.3f, 1e-5);
  EXPECT_NEAR(state.first.y, 272, 1e-3);
  EXPECT_NEAR(state.first.z, -0.3f, 1e-5) << "velocity y is never sent";
  EXPECT_NEAR(state.second.x, 1.23f, 1e-5);
  EXPECT_NEAR(state.second.y, 2.72f, 1e-5);
  EXPECT_NEAR(state.second.z, -0.01f, 1e-5);
  ASSERT_TRUE(zombie.Zombie);
  zombie.Zombie->TargetPC = &victim;
  engine::Vec3 at = victim.gameObject().Position();
  // Cleared so that no value of the first write can satisfy the checks on the second.
  state = {};
  zombie.Position->WriteState(state);
  EXPECT_EQ(state.first.x, Player_Position::kGrabMarker);
  EXPECT_EQ(state.first.z, static_cast<float>(victim.pv->ViewId()));
  EXPECT_NEAR(state.second.x, RoundTo(at.x, 1), 1e-5);
  // A grab sends a point 0.1 below the victim's position, and rounds it to one decimal instead of
  // two.
  EXPECT_NEAR(state.second.y, RoundTo(at.y - 0.1f, 1), 1e-5);
}

TEST_F(AvatarStream, AReceiverExtrapolatesByTheUpdatesAgeUpToAThirdOfASecond) {
  const struct {
    double age;
    float lag;
  } cases[] = {{0.1, 0.1f}, {2, 0.3f}, {-0.2, 0.2f}};
  // An age of 2 s is cut to a lag of 0.3, so a speed of 2 in x puts the target 0.6 ahead and not
  // 4. A stamp 0.2 in the future counts as a lag of 0.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    Receive({2, 90, -1}, kFloor, c.age);
    EXPECT_NEAR(receiver->lag, c.lag, 1e-3);
    EXPECT_NEAR(receiver->m_NetworkPosition.x, kFloor.x + 2 * c.lag, 1e-3);
    EXPECT_NEAR(receiver->m_NetworkPosition.z, -c.lag, 1e-3);
  }
}

TEST_F(AvatarStream, AReceiverMovesAtTheObservedSpeedWithAFloorAndSnapsFromAfar) {
  // Speed is the distance between two updates times this rate: 0.5 times 10 gives 5 a second.
  receiver->sendRateOnSerialize = 10;
  Receive({0, 0, 0}, kFloor);
  Receive({0, 0, 0}, kFloor + engine::Vec3{0.5f, 0, 0});  // 0.5 between updates: 5 a second
  Frames(6);
  EXPECT_NEAR(remote().Position().x, kFloor.x + 5 * 6 * kFrame, 1e-3);
  Receive({0, 0, 0}, kFloor + engine::Vec3{0.5f, 0, 0});  // the same again: the floor speed
  float x = remote().Position().x;
  Frames(6);
  // Six frames at 5 a second already cover the 0.5, so the receiver stands at its target. The
  // minimum keeps the expected place from going beyond it at the floor speed of 0.1.
  EXPECT_NEAR(remote().Position().x, std::min(x + 0.1f * 6 * static_cast<float>(kFrame), kFloor.x + 0.5f), 1e-4);
  Receive({0, 0, 0}, kFloor + engine::Vec3{30, 0, 0});  // a teleport
  Frames(1);
  EXPECT_EQ(remote().Position(), kFloor + engine::Vec3(30, 0, 0));
}

// From 10 to 350 the short way is 20 degrees back through 0, not 340 forward. At 500 a second one
// frame turns about 8.3, so the goal is reached in the third frame, and the later frames must not
// turn past it.
TEST_F(AvatarStream, AReceiverTurnsTheShortWayAtMostFiveHundredDegreesASecond) {
  remote().SetRotation(engine::Quat::Euler(0, 10, 0));
  Receive({0, 350, 0}, remote().Position());
  Frames(1);
  float turned = engine::WrapAngle(10 - remote().Rotation().EulerAngles().y);
  EXPECT_NEAR(turned, 500 * kFrame, 0.05);
  Frames(5);
  EXPECT_NEAR(remote().Rotation().EulerAngles().y, 350, 0.05);
}

TEST_F(AvatarStream, AGrabPinsTheZombieToALivingSurvivorUntilItRunsOutOrANormalUpdateComes) {
  Player_Controller& victim = Bot({}, {4, 0, 0});
  // The id travels in a vector component, so it is sent as a float.
  float id = static_cast<float>(victim.pv->ViewId());
  Receive({Player_Position::kGrabMarker, 0, id}, kFloor);
  ASSERT_TRUE(receiver->meAttack);
  EXPECT_EQ(receiver->AttackTarget.Get(), &victim.gameObject());
  // Each frame closes ten times the gap per second of it: after 0.2 s about a ninth is left.
  Frames(12);
  float gap = engine::Vec3::Distance(remote().Position(), victim.gameObject().Position() - engine::Vec3{0, 0.1f, 0});
  // The gap shrinks to five sixths in each frame. After 12 frames that leaves about 0.11 of 4, or
  // 0.45.
  EXPECT_NEAR(gap, 4 * std::pow(1 - 10 * kFrame, 12), 0.01);
  RunFor(0.5);
  Receive({Player_Position::kGrabMarker, 0, id}, kFloor);
  EXPECT_NEAR(receiver->attacktime, 1 - 0.2 - 0.5, 0.05) << "later grab updates leave the pin's clock alone";
  // 0.7 s of the pin had passed, so 0.35 s more runs it out. If the second grab update had
  // restarted the clock, the pin would still hold here.
  RunFor(0.35);
  EXPECT_FALSE(receiver->meAttack) << "the pin runs out 1 s after it was set";
  EXPECT_FALSE(receiver->AttackTarget);
  Receive({Player_Position::kGrabMarker, 0, id}, kFloor);
  ASSERT_TRUE(receiver->meAttack) << "and the next grab update pins again";
  Receive({0, 0, 0}, kFloor);
  EXPECT_FALSE(receiver->meAttack) << "a normal update releases at once";
  EXPECT_FALSE(receiver->AttackTarget);
}

// A refused victim does not discard the update: the receiver then treats the position in it like
// that of a normal one.
TEST_F(AvatarStream, AGrabNamingNoLivingSurvivorPinsNothing) {
  Player_Controller& dead = Bot({}, {4, 0, 0});
  Player_Controller& zombie = Bot({.zombie = true}, {6, 0, 0});
  dead.Alive = false;
  const struct {
    const char* what;
    float id;
  } cases[] = {{"an unknown id", 9999},
               {"a dead survivor", static_cast<float>(dead.pv->ViewId())},
               {"a zombie", static_cast<float>(zombie.pv->ViewId())}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Receive({Player_Position::kGrabMarker, 0, c.id}, kFloor + engine::Vec3{1, 0, 0});
    EXPECT_FALSE(receiver->meAttack);
    EXPECT_FALSE(receiver->AttackTarget);
  }
  EXPECT_EQ(receiver->m_NetworkPosition, kFloor + engine::Vec3(1, 0, 0)) << "it goes to the received position";
}

TEST_F(AvatarStream, AGrabIdOutsideTheRangeOfAnIntIsRefusedWhole) {
  Receive({0, 0, 0}, kFloor);
  // Converting a float outside the range of int is undefined in C++, so the id must be tested
  // before the cast. 2147483648 is one above the largest int, and -2147483904 is the first float
  // below the smallest.
  for (float id : {1e10f, -1e10f, 2147483648.0f, -2147483904.0f}) {
    SCOPED_TRACE(id);
    // Yaw and position both differ from the receiver's state, so an update applied in part would
    // show in one of the checks below.
    Receive({Player_Position::kGrabMarker, 90, id}, kFloor + engine::Vec3{3, 0, 0});
    EXPECT_FALSE(receiver->meAttack);
    EXPECT_EQ(receiver->m_NetworkPosition, kFloor) << "the update changed nothing";
    EXPECT_NE(receiver->recivey, 90);
  }
  Player_Controller& victim = Bot({}, {4, 0, 0});
  Receive({Player_Position::kGrabMarker, 0, static_cast<float>(victim.pv->ViewId())}, kFloor);
  EXPECT_TRUE(receiver->meAttack) << "an id in range still pins";
}

TEST_F(AvatarStream, AGrabOfTheLocalPlayerKeepsThePinFreshWhileUpdatesCome) {
  Player_Controller& me = Create({}, {4, 0, 0});
  // This is what makes the avatar the local player for the receiver.
  hub()->Controll->PC = &me.gameObject();
  float id = static_cast<float>(me.pv->ViewId());
  // Twenty updates 0.1 s apart last 2 s, twice the length of a pin. It holds only because each
  // update renews the clock when the victim is the local player, unlike for other victims.
  for (int i = 0; i < 20; ++i) {
    Receive({Player_Position::kGrabMarker, 0, id}, kFloor);
    Frames(6);
    ASSERT_TRUE(receiver->meAttack) << "update " << i;
  }
  EXPECT_EQ(receiver->AttackTarget.Get(), &me.gameObject());
  RunFor(1.05);
  EXPECT_FALSE(receiver->meAttack) << "1 s after the last update";
  me.Alive = false;
  Receive({Player_Position::kGrabMarker, 0, id}, kFloor);
  EXPECT_FALSE(receiver->meAttack) << "a dead local player pins nothing";
}

}  // namespace
}  // namespace avatar_test
