/*
 * Drives the widgets in a small world without drawing anything, and reads back their values,
 * rectangles, visible lines and handler calls. Each test hangs its components under one root
 * object, so parents' position, alpha and active state reach the widgets below. Setters stand for
 * code, while calls such as Press, Type, Drag, Tap and Select stand for the player; change
 * handlers tell the two apart. Tweens and the removal of destroyed components depend on time, so
 * those tests step the world before looking at the result.
 */
#include "platform/widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::World;

class WidgetsTest : public ::testing::Test {
 protected:
  World world{"widgets"};
  // Members are built in this order and torn down in reverse, so the scope opens on a world that
  // exists and closes before that world goes. The root comes last because it needs the world.
  World::Scope scope{world};
  GameObject& root = world.CreateObject("Root");
};

// A component with a handler by name, as a scene binds one.
class Handler : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Submit(std::string s) { calls.push_back("submit:" + s); }
  void Tapped() { calls.push_back("tapped"); }
  // The table is built on the first call and shared by all handlers. The strings in it are the
  // names that method actions look up, so they must match those used when binding.
  const engine::MethodTable& Methods() const override {
    static const engine::MethodTable table =
        engine::MethodTable::Of<Handler>().Add("Submit", &Handler::Submit).Add("Tapped", &Handler::Tapped);
    return table;
  }
};

TEST_F(WidgetsTest, SizesAreRaisedToTheMinimumAndAlphaIsClampedAndInherited) {
  auto& panel = root.AddComponent<widgets::Group>();
  auto& sprite = world.CreateObject("Sprite", &root).AddComponent<widgets::Sprite>();
  // The minimum works per axis: the width of 10 is raised to 60, while the height of 300 is
  // already above 40 and stays.
  sprite.SetMinSize(60, 40);
  sprite.SetSize(10, 300);
  EXPECT_EQ(sprite.Width(), 60);
  EXPECT_EQ(sprite.Height(), 300);
  sprite.SetAlpha(1.5f);
  EXPECT_EQ(sprite.Alpha(), 1);
  panel.SetAlpha(0.5f);
  sprite.SetAlpha(0.5f);
  // The group's alpha multiplies the sprite's own: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(sprite.FinalAlpha(), 0.25f);
  // This clamps to 0, which hides the sprite through its parent although its own alpha is still
  // 0.5.
  panel.SetAlpha(-1);
  EXPECT_FALSE(sprite.Visible());
}

TEST_F(WidgetsTest, ScreenRectFollowsPositionPivotAndParents) {
  root.SetLocalPosition({100, 50, 0});
  auto& obj = world.CreateObject("Box", &root);
  obj.SetLocalPosition({10, 20, 0});
  auto& w = obj.AddComponent<widgets::Sprite>();
  w.SetSize(200, 100);
  widgets::Rect r = w.ScreenRect();
  // Half of 200 by 100 is taken off the centre: 110 - 100 = 10 and 70 - 50 = 20.
  EXPECT_FLOAT_EQ(r.x, 10);  // centred at (110, 70)
  EXPECT_FLOAT_EQ(r.y, 20);
  w.SetPivot(widgets::Pivot::TopLeft);
  r = w.ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 110);
  // The y of a rectangle is its lower edge and y grows upwards, so hanging 100 units down from the
  // top left corner gives 70 - 100 = -30.
  EXPECT_FLOAT_EQ(r.y, -30);
  EXPECT_TRUE(r.Contains({200, 0}));
  EXPECT_FALSE(r.Contains({100, 0}));
}

TEST_F(WidgetsTest, LabelCountsChangesAndShowsEveryWrittenLineUpToItsLimit) {
  auto& label = root.AddComponent<widgets::Label>();
  label.SetText("[FF0000]first[-]\nsecond");
  uint64_t rev = label.Revision();
  // Setting the same text again must leave the revision alone, so that it counts real changes
  // only.
  label.SetText("[FF0000]first[-]\nsecond");
  EXPECT_EQ(label.Revision(), rev);
  EXPECT_EQ(label.VisibleLines(), (std::vector<std::string>{"first", "second"}));
  label.SetMultiLine(false);  // no wrapping; the written break stays
  EXPECT_EQ(label.VisibleLines(), (std::vector<std::string>{"first", "second"}));
  label.SetMaxLineCount(1);
  EXPECT_EQ(label.VisibleLines(), (std::vector<std::string>{"first"}));
  // With markup off the tags are ordinary characters, and the limit of one line still applies.
  label.SetSupportsMarkup(false);
  EXPECT_EQ(label.VisibleLines()[0], "[FF0000]first[-]");
}

TEST_F(WidgetsTest, ButtonRunsItsActionsInOrderOnlyWhenActiveAndEnabled) {
  auto& panel = world.CreateObject("Panel", &root);
  auto& button = world.CreateObject("Button", &panel).AddComponent<widgets::Button>();
  std::vector<int> order;
  button.AddOnClick(std::function<void()>([&] { order.push_back(1); }));
  // An action that clears the list does not stop the actions after it in this tap.
  button.AddOnClick(std::function<void()>([&] { order.push_back(2), button.ClearOnClick(); }));
  button.AddOnClick(std::function<void()>([&] { order.push_back(3); }));
  EXPECT_TRUE(widgets::Press(world, "Root/Panel/Button"));
  // The tap runs the actions that were there when it began; the clearing shows only in the count
  // afterwards.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(button.OnClickCount(), 0u);

  button.AddOnClick(std::function<void()>([&] { order.push_back(4); }));
  // The panel is switched off, not the button, so a parent's state is enough to block the press.
  panel.SetActive(false);
  EXPECT_FALSE(widgets::Press(world, "Root/Panel/Button"));
  panel.SetActive(true);
  button.SetIsEnabled(false);
  EXPECT_FALSE(button.Click());
  EXPECT_FALSE(widgets::Press(world, "Root/Panel/Nothing"));
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(WidgetsTest, MethodActionsPassTheEventValueOrOnlyTheirFixedArguments) {
  auto& handler = root.AddComponent<Handler>();
  auto& input = world.CreateObject("Input", &root).AddComponent<widgets::Input>();
  input.AddOnSubmit(widgets::Action::Method(handler, "Submit"));
  input.AddOnSubmit(widgets::Action::Method(handler, "Tapped"));  // takes no value
  input.Type("hello");
  input.Submit();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"submit:hello", "tapped"}));
  world.Destroy(&handler);
  // A step passes between the destroy and the next submit, so the action meets a target that is
  // already gone. Nothing is compared after that: the test passes if the call returns.
  world.Step(World::kHeadlessFrame);
  input.Submit();  // a destroyed target is skipped
}

// Each widget's value set from code, then by the player: only the player's act is heard.
TEST_F(WidgetsTest, ValuesSetFromCodeNeverFireChangeHandlers) {
  std::vector<std::string> heard;
  auto record = [&](const char* what) {
    // The label is captured by value because the parameter ends when record returns, while the
    // action lives on in the widget. An action called without arguments is noted with nothing
    // after the equals sign.
    return widgets::Action(widgets::Action::Fn([&heard, what](const engine::Args& a) {
      heard.push_back(std::string(what) + "=" + (a.empty() ? "" : engine::Describe(a[0])));
    }));
  };
  auto& slider = world.CreateObject("Slider", &root).AddComponent<widgets::Slider>();
  auto& toggle = world.CreateObject("Toggle", &root).AddComponent<widgets::Toggle>();
  auto& input = world.CreateObject("Input", &root).AddComponent<widgets::Input>();
  auto& popup = world.CreateObject("Popup", &root).AddComponent<widgets::PopupList>();
  slider.AddOnChange(record("slider"));
  toggle.AddOnChange(record("toggle"));
  input.AddOnChange(record("input"));
  popup.AddOnChange(record("popup"));

  slider.SetValue(0.25f);
  toggle.SetValue(true);
  input.SetValue("code");
  popup.AddItem("a");
  popup.AddItem("b");
  popup.SetValue("a");
  EXPECT_TRUE(heard.empty());

  slider.Drag(0.75f);
  toggle.Tap();
  input.Type("typed");
  // A closed list refuses the choice and fires nothing, so the count of four below still holds.
  EXPECT_FALSE(popup.Select(1));  // closed
  popup.Open();
  EXPECT_TRUE(popup.Select(1));
  EXPECT_FALSE(popup.IsOpen());
  // One call for each act: drag, tap, type and select. Typing a whole word counts as one change.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(popup.Value(), "b");
  // Code had set the toggle to true, so the player's tap turns it off.
  EXPECT_EQ(toggle.Value(), false);
  EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
  EXPECT_NE(heard[0].find("slider="), std::string::npos);
}

TEST_F(WidgetsTest, SliderSnapsToStepsAndFillsItsForeground) {
  auto& slider = root.AddComponent<widgets::Slider>();
  auto& fill = world.CreateObject("Fill", &root).AddComponent<widgets::Sprite>();
  slider.SetForeground(&fill);
  // Values are clamped to the range 0 to 1, so 2 becomes 1.
  slider.SetValue(2);
  EXPECT_EQ(slider.Value(), 1);
  // Five steps include both ends, so they lie a quarter apart: 0, 0.25, 0.5, 0.75 and 1. The value
  // 0.3 goes to the nearest, 0.25, and the foreground is filled to the snapped value.
  slider.SetNumberOfSteps(5);
  slider.SetValue(0.3f);
  EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
  EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);
}

TEST_F(WidgetsTest, InputLimitCountsCharactersNotBytesAndShowsTypedBracketsLiterally) {
  auto& input = root.AddComponent<widgets::Input>();
  auto& label = world.CreateObject("Label", &root).AddComponent<widgets::Label>();
  input.SetLabel(&label);
  input.SetCharacterLimit(3);
  // These are four characters of three bytes each in UTF-8. A limit counted in bytes would keep
  // only the first.
  input.SetValue("좀비좀비");
  EXPECT_EQ(input.Value(), "좀비좀");
  // The bracket uses up one of the three characters, so the cut falls before the closing one.
  input.SetValue("[FF]xyz");
  EXPECT_EQ(input.Value(), "[FF");
  EXPECT_EQ(label.VisibleLines()[0], "[FF");
}

TEST_F(WidgetsTest, TextListKeepsItsHistoryAndScrollsWithItsBar) {
  auto& list = root.AddComponent<widgets::TextList>();
  auto& bar = world.CreateObject("Bar", &root).AddComponent<widgets::Slider>();
  list.SetScrollBar(&bar);
  list.SetHistory(5);
  list.SetVisibleLineCount(2);
  // A history of five drops line1 and line2, leaving line3 to line7.
  for (int i = 1; i <= 7; ++i) list.Add("line" + std::to_string(i));
  EXPECT_EQ(list.Lines().front(), "line3");
  EXPECT_EQ(list.VisibleLines(), (std::vector<std::string>{"line6", "line7"}));
  // With five lines kept and two shown, three is the furthest the view can go back. The bar reads
  // 0 at the oldest lines and 1 at the newest.
  list.Scroll(3);  // three lines back: all the way to the oldest
  EXPECT_FLOAT_EQ(bar.Value(), 0);
  EXPECT_EQ(list.VisibleLines(), (std::vector<std::string>{"line3", "line4"}));
  // A value set from code fires no change handlers, so the list must follow the bar without
  // relying on them.
  bar.SetValue(1);  // code brings the view back to the newest lines
  EXPECT_EQ(list.VisibleLines().back(), "line7");
  list.Clear();
  EXPECT_TRUE(list.VisibleLines().empty());
}

TEST_F(WidgetsTest, TweensMoveScaleAndFadeAfterTheirDelay) {
  auto& obj = world.CreateObject("Tweened", &root);
  auto& sprite = obj.AddComponent<widgets::Sprite>();
  auto& move = obj.AddComponent<widgets::Tween>(widgets::Tween::Kind::Position);
  auto& fade = obj.AddComponent<widgets::Tween>(widgets::Tween::Kind::Alpha);
  move.from = {0, 0, 0};
  move.to = {100, 0, 0};
  move.duration = 1;
  move.delay = 0.5f;
  // An alpha tween carries its value in x; here it goes from 1 to 0.
  fade.from = {1, 0, 0};
  fade.to = {0, 0, 0};
  fade.duration = 0.5f;
  int finished = 0;
  fade.AddOnFinished(std::function<void()>([&] { ++finished; }));
  move.ResetToBeginning();
  move.Play();
  fade.Play();
  // Four steps of 0.25 make one second. The move waits 0.5 and then covers half of its one-second
  // run, reaching 50; the fade has no delay and is over after 0.5.
  world.RunFor(1.0, 0.25);
  EXPECT_NEAR(obj.LocalPosition().x, 50, 1e-3);
  EXPECT_FLOAT_EQ(sprite.Alpha(), 0);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fade.IsPlaying());
  // Two seconds in all exceed the delay plus the duration, 1.5, so the move stops exactly at its
  // end.
  world.RunFor(1.0, 0.25);
  EXPECT_FLOAT_EQ(obj.LocalPosition().x, 100);
  EXPECT_FALSE(move.IsPlaying());
  // Playing backwards starts from the end position: 0.5 of delay at 100, then half the run back to
  // 50.
  move.Play(false);
  world.RunFor(0.5, 0.25);
  EXPECT_NEAR(obj.LocalPosition().x, 100, 1e-3);  // the delay runs first again
  world.RunFor(0.5, 0.25);
  EXPECT_NEAR(obj.LocalPosition().x, 50, 1e-3);
}

TEST_F(WidgetsTest, ButtonAtPicksTheTopmostActiveButtonUnderThePoint) {
  auto& low = world.CreateObject("Low", &root).AddComponent<widgets::Button>();
  auto& high = world.CreateObject("High", &root).AddComponent<widgets::Button>();
  low.SetSize(200, 200);
  high.SetSize(50, 50);
  // Both buttons are centred on the origin, low reaching 100 units each way and high 25. They
  // overlap at (0, 0), where the greater depth wins, while (90, 90) lies on low alone.
  high.SetDepth(5);
  EXPECT_EQ(widgets::ButtonAt(world, {0, 0}), &high);
  EXPECT_EQ(widgets::ButtonAt(world, {90, 90}), &low);
  high.gameObject().SetActive(false);
  EXPECT_EQ(widgets::ButtonAt(world, {0, 0}), &low);
  EXPECT_EQ(widgets::ButtonAt(world, {500, 0}), nullptr);
}

}  // namespace
