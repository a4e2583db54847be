// The on-screen stick: a touch on the pad holds it, the value is the offset over the radius,
// within the unit circle and outside the dead zone; lifting lets it go.
#include "controls/joystick.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    engine::GameObject& o = world.CreateObject("Joystick");
    o.SetLocalPosition({-470, -190, 0});  // pad centre at (170, 170) on the screen
    stick = &o.AddComponent<Joystick>();
    auto& pad = world.CreateObject("Pad", &o).AddComponent<widgets::Sprite>();
    pad.SetSize(220, 220);
    stick->Pad = &pad;
    auto& knob = world.CreateObject("Knob", &pad.gameObject()).AddComponent<widgets::Sprite>();
    knob.SetSize(90, 90);
    stick->Knob = &knob;
    in.SetMultiTouchEnabled(true);
  }
  void Frame() { world.Step(engine::World::kHeadlessFrame); }
  engine::Vec2 Value() const { return in.Stick(); }

  engine::World world;
  engine::World::Scope scope{world};
  input::Input& in = world.AddService<input::Input>();
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, ATouchOnThePadHoldsTheStickUntilItLifts) {
  in.Press(1, {170 + 55, 170});  // half way right
  Frame();
  EXPECT_TRUE(stick->Held());
  EXPECT_NEAR(Value().x, 0.5f, 1e-4f);
  EXPECT_NEAR(Value().y, 0, 1e-4f);
  EXPECT_NEAR(stick->Knob->gameObject().LocalPosition().x, 55, 1e-3f);
  in.MoveTo(1, {170, 170 + 400});  // far above the pad: still held, clamped
  Frame();
  EXPECT_NEAR(Value().y, 1, 1e-4f);
  in.MoveTo(1, {170 + 5, 170 - 5});  // inside the dead zone
  Frame();
  EXPECT_EQ(Value(), (engine::Vec2{}));
  in.MoveTo(1, {170 - 110, 170});
  Frame();
  EXPECT_NEAR(Value().x, -1, 1e-4f);
  in.Release(1, {170 - 110, 170});
  Frame();
  EXPECT_FALSE(stick->Held());
  EXPECT_EQ(Value(), (engine::Vec2{}));
  EXPECT_EQ(stick->Knob->gameObject().LocalPosition(), (engine::Vec3{}));
}

TEST_F(JoystickTest, TouchesElsewhereAndOtherFingersLeaveItAlone) {
  in.Press(1, {900, 200});  // a button's side of the screen
  Frame();
  EXPECT_FALSE(stick->Held());
  in.SetStick({1, 0});  // the keyboard's value stays
  Frame();
  EXPECT_EQ(Value(), (engine::Vec2{1, 0}));
  in.Press(2, {170, 170 + 110});
  Frame();
  EXPECT_NEAR(Value().y, 1, 1e-4f);
  in.Release(1, {900, 200});  // the other finger lifts: the stick is still held
  Frame();
  EXPECT_TRUE(stick->Held());
  // On a bigger screen the touch is scaled to the reference screen.
  in.SetScreenSize(2560, 1440);
  in.MoveTo(2, {2 * (170 + 55), 2 * 170});
  Frame();
  EXPECT_NEAR(Value().x, 0.5f, 1e-4f);
  stick->gameObject().SetActive(false);  // the panel goes: the stick is let go
  EXPECT_EQ(Value(), (engine::Vec2{}));
}

}  // namespace
