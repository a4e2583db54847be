// Clip events at their times, and the pose sampled from the keys onto the rig's bones.
#include <gtest/gtest.h>

#include "animation_scene.h"

namespace animation_test {
namespace {

using Names = std::vector<std::string>;

TEST(ClipEvents, EachEventCallsItsMethodInTheFrameThatPassesIt) {
  Scene s;
  s.animator.SetInteger("Mode", 5);  // Beating: the beat clip over 0.5 s, looping
  s.Frames(1);
  ASSERT_EQ(s.animator.CurrentState(), "Beating");
  uint64_t entered = s.world.FrameCount();
  s.Frames(4);  // state times 0.125, 0.25, 0.375, 0.5
  // A at 0 fires in the first frame of the state, B at 0.125, C at 0.25, A again at the loop end.
  Calls expected = {{"A", entered}, {"B", entered}, {"C", entered + 1}, {"A", entered + 3}};
  EXPECT_EQ(s.calls, expected);
}

TEST(ClipEvents, AFrameThatJumpsOverSeveralEventsFiresThemAllInOrder) {
  Scene s;
  s.animator.SetInteger("Mode", 6);  // Racing: the beat clip over 0.1 s
  s.Frames(1);
  ASSERT_EQ(s.animator.CurrentState(), "Racing");
  s.Frames(1, 0.24);  // nearly two and a half loops
  EXPECT_EQ(s.CallNames(), (Names{"A", "B", "C", "A", "B", "C", "A", "B"}));
  s.calls.clear();
  s.Frames(1, 0.0625);  // to 0.3025: C of the third loop at 0.25, A of the fourth at 0.3
  EXPECT_EQ(s.CallNames(), (Names{"C", "A"}));
}

TEST(ClipEvents, AMethodThatSwitchesTheObjectOffStopsTheRestOfTheFrame) {
  Scene s;
  s.listener.deactivateOnB = true;
  s.animator.SetInteger("Mode", 6);
  s.Frames(1);
  s.Frames(1, 0.25);
  EXPECT_EQ(s.CallNames(), (Names{"A", "B"}));
  s.Frames(3);
  EXPECT_EQ(s.CallNames(), (Names{"A", "B"})) << "an inactive animator does not advance";
}

TEST(ClipEvents, AMethodThatDestroysTheObjectEndsItsAnimationSafely) {
  Scene s;
  engine::Ref<engine::GameObject> model = &s.model;
  s.animator.SetInteger("Mode", 8);  // Booming: Boom at 0.125, C at 0.25
  s.Frames(1);
  s.Frames(1, 0.25);
  EXPECT_FALSE(model) << "destroyed at the end of Boom's frame";
  // The object lives to the end of the frame, so the frame's later events still reach it.
  EXPECT_EQ(s.CallNames(), (Names{"Boom", "C"}));
  s.Frames(4);
  EXPECT_EQ(s.CallNames(), (Names{"Boom", "C"}));
}

TEST(ClipEvents, AnEventWithoutAReceiverIsLoggedOnce) {
  Scene s;
  s.world.Destroy(&s.listener);
  s.animator.SetInteger("Mode", 5);
  s.Frames(12);
  int missing = 0;
  for (auto& w : s.warnings) missing += w.find("no method \"A\"") != std::string::npos;
  EXPECT_EQ(missing, 1);
}

void ExpectNear(engine::Vec3 got, engine::Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(Poses, BonesAreInterpolatedBetweenKeysAndMoveTheRigsObjectsFromTheirOwnRest) {
  Scene s;
  engine::GameObject& armature = s.world.CreateObject("Armature", &s.model);
  engine::GameObject& hand = s.world.CreateObject("RightHand", &armature);
  hand.SetLocalPosition({0.6f, 1.1f, 0});  // this model's proportions
  engine::GameObject& hip = s.world.CreateObject("Hip", &armature);
  hip.SetLocalPosition({0, 0.8f, 0});
  s.animator.rig = &s.model.AddComponent<animation::Rig>();
  s.animator.SetInteger("Mode", 4);  // Waving: the hand up by 1 and turned 90 degrees at 0.5
  s.Frames(1);
  ASSERT_EQ(s.animator.CurrentState(), "Waving");
  s.Frames(2);  // 0.25: halfway to the middle key
  auto pose = s.animator.BonePoseOf("Hand");
  ASSERT_TRUE(pose.has_value());
  ExpectNear(pose->position, {0.5f, 1.5f, 0}, "the skeleton's hand");
  EXPECT_NEAR(engine::Quat::Angle(pose->rotation, engine::Quat::Euler(0, 45, 0)), 0, 0.05f);
  ExpectNear(hand.LocalPosition(), {0.6f, 1.6f, 0}, "the model's hand");
  EXPECT_NEAR(engine::Quat::Angle(hand.LocalRotation(), engine::Quat::Euler(0, 45, 0)), 0, 0.05f);
  ExpectNear(hip.LocalPosition(), {0, 0.8f, 0}, "a bone without keys stays at rest");
  EXPECT_FALSE(s.animator.BonePoseOf("Tail").has_value());

  s.Frames(5);  // 0.875 of the loop: a quarter of the way back from the end key
  ExpectNear(hand.LocalPosition(), {0.6f, 1.35f, 0}, "on the way back down");

  // The skin is rebuilt: the new hand is driven from its own rest, the old one is let go.
  hand.SetParent(nullptr);
  s.world.Destroy(&hand);
  engine::GameObject& newHand = s.world.CreateObject("RightHand", &armature);
  newHand.SetLocalPosition({0.7f, 1.2f, 0});
  s.Frames(1);  // the loop's end: back at the first key
  s.Frames(2);  // 0.25 again
  ExpectNear(newHand.LocalPosition(), {0.7f, 1.7f, 0}, "the new model's hand");

  // Without a rig the state machine and the pose go on; the objects are left alone.
  s.animator.rig.Reset();
  s.Frames(2);
  ExpectNear(newHand.LocalPosition(), {0.7f, 1.7f, 0}, "left where it was");
  ExpectNear(s.animator.BonePoseOf("Hand")->position, {0.5f, 1.0f + 1.0f, 0}, "the pose at 0.5");
}

}  // namespace
}  // namespace animation_test
