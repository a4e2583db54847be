// The player's pointer and keys as widget acts.
#include "platform/window/input_router.h"

#include <gtest/gtest.h>

namespace window {
namespace {

using Phase = PointerEvent::Phase;

widgets::Action Count(int& n) {
  return widgets::Action(std::function<void()>([&n] { ++n; }));
}

class InputRouterTest : public ::testing::Test {
 protected:
  template <class W>
  W& Add(const std::string& name, float x, float y, int w, int h, int depth) {
    engine::GameObject& o = world.CreateObject(name);
    o.SetLocalPosition({x, y, 0});
    W& widget = o.AddComponent<W>();
    widget.SetSize(w, h);
    widget.SetDepth(depth);
    return widget;
  }
  void Pointer(Phase phase, float x, float y, int finger = 0) {
    InputEvent e;
    e.pointer = {phase, {x, y}, finger};
    router.Dispatch(world, e);
  }
  void Tap(float x, float y) {
    Pointer(Phase::Began, x, y);
    Pointer(Phase::Ended, x, y);
  }
  void Key(InputEvent::Kind kind, std::string text = {}) {
    InputEvent e;
    e.kind = kind;
    e.text = std::move(text);
    router.Dispatch(world, e);
  }
  engine::World world{"input"};
  InputRouter& router = InputRouterOf(world);
};

TEST_F(InputRouterTest, ATapClicksTheTopmostWidgetOnlyWhenPressAndReleaseMeetOnIt) {
  int clicks = 0;
  auto& button = Add<widgets::Button>("Button", 0, 0, 200, 100, 1);
  button.AddOnClick(Count(clicks));
  auto& toggle = Add<widgets::Toggle>("Toggle", 50, 0, 100, 100, 2);  // over the button's right half

  Tap(-50, 0);
  EXPECT_EQ(clicks, 1);
  Tap(50, 0);  // the toggle lies above
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(toggle.Value());

  Pointer(Phase::Began, -50, 0);
  Pointer(Phase::Ended, -500, 0);  // slid off before letting go
  Pointer(Phase::Began, -50, 0);
  Pointer(Phase::Cancelled, -50, 0);
  EXPECT_EQ(clicks, 1);

  toggle.SetDepth(0);  // now beneath the button
  Tap(50, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(toggle.Value());

  button.SetIsEnabled(false);  // a disabled button lets the tap through
  Tap(50, 0);
  EXPECT_FALSE(toggle.Value());
}

TEST_F(InputRouterTest, ASecondFingerDoesNotActWhileTheFirstIsDown) {
  int clicks = 0;
  Add<widgets::Button>("Button", 0, 0, 200, 100, 1).AddOnClick(Count(clicks));
  Pointer(Phase::Began, 0, 0, 1);
  Pointer(Phase::Began, 0, 0, 2);
  Pointer(Phase::Ended, 0, 0, 2);
  EXPECT_EQ(clicks, 0);
  Pointer(Phase::Ended, 0, 0, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouterTest, AFingerHoldingNothingLeavesTheNextFingerFreeToTap) {
  // A thumb on the on-screen stick holds no widget; the other thumb taps the jump button.
  int clicks = 0;
  Add<widgets::Button>("Jump", 400, 0, 100, 100, 1).AddOnClick(Count(clicks));
  Pointer(Phase::Began, -400, 0, 1);
  Pointer(Phase::Began, 400, 0, 2);
  Pointer(Phase::Ended, 400, 0, 2);
  EXPECT_EQ(clicks, 1);
  Pointer(Phase::Began, 400, 0, 2);
  Pointer(Phase::Moved, -380, 0, 1);
  Pointer(Phase::Ended, -380, 0, 1);  // the stick's thumb lifting taps nothing
  Pointer(Phase::Ended, 400, 0, 2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputRouterTest, ControlKeysReachTheirListenerButPressesWaitWhileTyping) {
  std::vector<std::pair<ControlKeyEvent::Key, bool>> seen;
  router.SetControlKeyListener([&](const ControlKeyEvent& e) { seen.emplace_back(e.key, e.down); });
  auto control = [&](ControlKeyEvent::Key key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::ControlKey;
    e.key = {key, down};
    router.Dispatch(world, e);
  };
  using K = ControlKeyEvent::Key;
  control(K::Left, true);
  Add<widgets::Input>("Chat", 0, 0, 300, 50, 0);
  Tap(0, 0);  // typing a line: "a" and space are text
  control(K::Space, true);
  control(K::Left, false);  // a release still counts, or the stick would stay pushed
  EXPECT_EQ(seen, (std::vector<std::pair<K, bool>>{{K::Left, true}, {K::Left, false}}));
}

TEST_F(InputRouterTest, PressingASliderDragsItAlongItsLongSide) {
  auto& wide = Add<widgets::Slider>("Volume", 0, 0, 200, 20, 0);
  std::vector<float> seen;
  wide.AddOnChange(widgets::Action([&](const engine::Args& a) { seen.push_back(a.at(0).AsFloat()); }));
  Pointer(Phase::Began, -50, 0);  // a quarter along
  Pointer(Phase::Moved, 300, 0);  // past the end: clamped
  Pointer(Phase::Ended, 300, 0);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

  auto& tall = Add<widgets::Slider>("Scroll", 500, 0, 12, 200, 0);
  Tap(500, 50);
  EXPECT_FLOAT_EQ(tall.Value(), 0.75f);
}

TEST_F(InputRouterTest, TypingGoesIntoTheFocusedInputUntilATapElsewhere) {
  auto& input = Add<widgets::Input>("Name", 0, 0, 300, 50, 0);
  std::vector<std::string> submitted;
  input.AddOnSubmit(widgets::Action([&](const engine::Args& a) { submitted.push_back(a.at(0).AsString()); }));
  Key(InputEvent::Kind::Text, "lost");  // nothing focused yet
  EXPECT_EQ(input.Value(), "");

  Tap(0, 0);
  EXPECT_EQ(router.Focused(), &input);
  Key(InputEvent::Kind::Text, "Kim");
  Key(InputEvent::Kind::Text, "\xEB\x8B\x89");  // a Hangul syllable: three bytes
  Key(InputEvent::Kind::Backspace);             // removes it whole
  Key(InputEvent::Kind::Text, "!");
  Key(InputEvent::Kind::Submit);
  EXPECT_EQ(input.Value(), "Kim!");
  EXPECT_EQ(submitted, (std::vector<std::string>{"Kim!"}));

  Tap(600, 300);  // empty space
  EXPECT_EQ(router.Focused(), nullptr);
  Key(InputEvent::Kind::Text, "x");
  EXPECT_EQ(input.Value(), "Kim!");
}

TEST_F(InputRouterTest, ReturnAndBackEndTheTypingAndHandTheKeysToTheControls) {
  auto& input = Add<widgets::Input>("Chat", 0, 0, 300, 50, 0);
  int sent = 0, backs = 0;
  input.AddOnSubmit(Count(sent));
  router.SetBackHandler([&] { ++backs; });
  std::vector<ControlKeyEvent::Key> keys;
  router.SetControlKeyListener([&](const ControlKeyEvent& e) { keys.push_back(e.key); });
  auto press = [&](ControlKeyEvent::Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::ControlKey;
    e.key = {key, true};
    router.Dispatch(world, e);
  };

  Tap(0, 0);
  Key(InputEvent::Kind::Text, "hi");
  press(ControlKeyEvent::Key::Right);  // typing: the arrow stays with the line
  EXPECT_TRUE(keys.empty());
  Key(InputEvent::Kind::Submit);
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(router.Focused(), nullptr);
  press(ControlKeyEvent::Key::Right);
  Key(InputEvent::Kind::Text, "x");  // no longer typed into the line
  EXPECT_EQ(input.Value(), "hi");
  EXPECT_EQ(keys, (std::vector<ControlKeyEvent::Key>{ControlKeyEvent::Key::Right}));

  Tap(0, 0);
  Key(InputEvent::Kind::Back);  // leaves the line without sending, and opens nothing
  EXPECT_EQ(router.Focused(), nullptr);
  EXPECT_EQ(backs, 0);
  EXPECT_EQ(sent, 1);
  Key(InputEvent::Kind::Back);
  EXPECT_EQ(backs, 1);
}

TEST_F(InputRouterTest, PopupListsOpenOnATapAndPassThePickedEntry) {
  auto& popup = Add<widgets::PopupList>("Region", 0, 100, 200, 40, 0);
  popup.AddItem("Asia");
  popup.AddItem("Europe");
  std::vector<std::string> picked;
  popup.AddOnChange(widgets::Action([&](const engine::Args& a) { picked.push_back(a.at(0).AsString()); }));
  int clicks = 0;
  Add<widgets::Button>("Under", 0, 0, 400, 400, 5).AddOnClick(Count(clicks));  // a higher depth

  Tap(0, 100);  // the button is above the list: no opening
  EXPECT_FALSE(popup.IsOpen());
  popup.Open();
  Tap(0, 0);  // entry 1 sits at y 0..40 and takes the tap before the button
  EXPECT_EQ(picked, (std::vector<std::string>{"Europe"}));
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(clicks, 1);  // the first tap clicked the button

  popup.Open();
  Tap(150, -150);  // elsewhere: closes it
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(picked.size(), 1u);
}

TEST_F(InputRouterTest, QueuedEventsActInTheNextFrameAndBackCallsTheHandler) {
  int clicks = 0, backs = 0;
  Add<widgets::Button>("Button", 0, 0, 200, 100, 1).AddOnClick(Count(clicks));
  router.SetBackHandler([&] { ++backs; });
  std::vector<Phase> seen;
  router.SetPointerListener([&](const PointerEvent& e) { seen.push_back(e.phase); });
  for (Phase p : {Phase::Began, Phase::Ended}) router.Queue({InputEvent::Kind::Pointer, {p, {0, 0}, 0}, 0, {}, {}});
  router.Queue({InputEvent::Kind::Back, {}, 0, {}, {}});
  EXPECT_EQ(clicks, 0);
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(seen, (std::vector<Phase>{Phase::Began, Phase::Ended}));
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(clicks, 1);  // each event acts once
}

TEST_F(InputRouterTest, TheWheelScrollsTheTextListUnderThePointer) {
  auto& chat = Add<widgets::TextList>("Chat", 0, 0, 300, 200, 0);
  chat.SetVisibleLineCount(2);
  for (const char* line : {"a", "b", "c", "d", "e"}) chat.Add(line);
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Wheel;
  wheel.pointer.position = {0, 0};
  wheel.lines = 3;  // towards older lines
  router.Dispatch(world, wheel);
  EXPECT_EQ(chat.VisibleLines(), (std::vector<std::string>{"a", "b"}));
  wheel.pointer.position = {500, 0};
  wheel.lines = -3;
  router.Dispatch(world, wheel);  // not over the list
  EXPECT_EQ(chat.VisibleLines(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace window
