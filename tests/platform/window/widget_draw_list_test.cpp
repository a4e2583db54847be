// What a frame draws: order, visibility, alpha, fills and the placement of marked-up text.
#include "platform/window/widget_draw_list.h"

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "platform/window/atlas.h"

namespace window {
namespace {

using Kind = DrawItem::Kind;

// Every code point is half the font size wide.
float Measure(std::string_view text, int size, bool) {
  return static_cast<float>(utf8::Length(text)) * static_cast<float>(size) * 0.5f;
}

class DrawListTest : public ::testing::Test {
 protected:
  template <class W>
  W& Add(const std::string& name, engine::GameObject* parent, float x, float y, int w, int h, int depth = 0) {
    engine::GameObject& o = world.CreateObject(name, parent);
    o.SetLocalPosition({x, y, 0});
    W& widget = o.AddComponent<W>();
    widget.SetSize(w, h);
    widget.SetDepth(depth);
    return widget;
  }
  std::vector<DrawItem> Draw(const DrawState& state = {}) { return BuildDrawList(world, Measure, state); }
  std::vector<DrawItem> Texts() {
    std::vector<DrawItem> out;
    for (auto& item : Draw())
      if (item.kind == Kind::Text) out.push_back(item);
    return out;
  }
  engine::World world{"draw"};
  engine::World::Scope scope{world};
};

TEST_F(DrawListTest, PaintsByDepthThenTreeOrderAndSkipsWhatIsNotOnScreen) {
  auto& top = Add<widgets::Sprite>("Top", nullptr, 0, 0, 10, 10, 5);
  top.SetColor({1, 0, 0, 1});
  top.SetSpriteName("black");
  auto& low = Add<widgets::Sprite>("Low", nullptr, 0, 0, 20, 20, 1);
  low.SetSpriteName("black");
  auto& sameDepthLater = Add<widgets::Sprite>("Later", nullptr, 0, 0, 30, 30, 5);
  sameDepthLater.SetSpriteName("black");
  Add<widgets::Sprite>("Off", nullptr, 0, 0, 40, 40, 9).gameObject().SetActive(false);
  Add<widgets::Sprite>("Clear", nullptr, 0, 0, 50, 50, 9).SetAlpha(0);
  auto& panel = Add<widgets::Group>("Panel", nullptr, 0, 0, 100, 100, 9);
  panel.gameObject().SetActive(false);
  Add<widgets::Sprite>("InClosedPanel", &panel.gameObject(), 0, 0, 60, 60, 9);

  std::vector<float> widths;
  for (auto& item : Draw()) widths.push_back(item.rect.width);
  EXPECT_EQ(widths, (std::vector<float>{20, 10, 30}));
}

TEST_F(DrawListTest, AModelViewTakesItsPlaceInThePaintingOrderWithItsView) {
  Add<widgets::Sprite>("Panel", nullptr, 0, 0, 400, 400, 1).SetSpriteName("black");
  auto& view = Add<render::ModelView>("Models", nullptr, -100, 50, 200, 300, 2);
  view.position = {100, 1, -4};
  Add<widgets::Sprite>("Over", nullptr, 0, 0, 20, 20, 3).SetSpriteName("black");
  auto& closed = Add<render::ModelView>("Closed", nullptr, 0, 0, 100, 100, 2);
  closed.gameObject().SetActive(false);

  auto items = Draw();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].kind, Kind::Model);
  EXPECT_EQ(items[1].model, &view);
  render::View v = items[1].model->GetView();
  EXPECT_FLOAT_EQ(v.viewport.x, -200);  // the widget's rectangle on the reference screen
  EXPECT_FLOAT_EQ(v.viewport.height, 300);
  EXPECT_FLOAT_EQ(v.position.x, 100);
  EXPECT_EQ(v.layers, render::LayerBit(render::kInterfaceModelLayer));
}

TEST_F(DrawListTest, SpritesCarryTheirTintTheDrawnAlphaAndTheirFill) {
  auto& panel = Add<widgets::Group>("Panel", nullptr, 0, 0, 400, 400);
  panel.SetAlpha(0.5f);
  auto& bar = Add<widgets::Sprite>("Bar", &panel.gameObject(), 0, 0, 200, 20);
  bar.SetSpriteName("black");
  bar.SetColor({1, 1, 1, 0.8f});
  bar.SetFillAmount(0.25f);
  auto& tall = Add<widgets::Sprite>("Tall", &panel.gameObject(), 0, 0, 10, 100);
  tall.SetFillAmount(0.5f);
  auto items = Draw();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(items[0].rect.x, -100);  // fills from the left
  EXPECT_FLOAT_EQ(items[0].rect.width, 50);
  EXPECT_FLOAT_EQ(items[1].rect.y, -50);  // a tall bar fills from the bottom
  EXPECT_FLOAT_EQ(items[1].rect.height, 50);
}

TEST_F(DrawListTest, AButtonsFaceShowsWhetherItIsHeldDownOrDisabled) {
  auto& held = Add<widgets::Button>("Held", nullptr, 0, 0, 100, 40);
  Add<widgets::Sprite>("Back", &held.gameObject(), 0, 0, 100, 40).SetSpriteName("button");
  auto& off = Add<widgets::Button>("Off", nullptr, 0, 100, 100, 40);
  off.SetIsEnabled(false);
  Add<widgets::Sprite>("Back", &off.gameObject(), 0, 0, 100, 40).SetSpriteName("button");
  Add<widgets::Button>("Plain", nullptr, 0, 200, 100, 40);  // no face: drawn by itself
  Add<widgets::Sprite>("Badge", nullptr, 0, 300, 40, 40).SetSpriteName("coin");

  DrawState state;
  state.pressed = &held;
  std::vector<Look> looks;
  std::vector<std::string> names;
  for (const DrawItem& item : Draw(state))
    if (item.kind == Kind::Sprite) looks.push_back(item.look), names.push_back(item.sprite);
  // The held button's face, its highlight, the disabled face, the bare button, the badge.
  EXPECT_EQ(names, (std::vector<std::string>{"button", "highlight", "button", "button", "coin"}));
  EXPECT_EQ(looks, (std::vector<Look>{Look::Pressed, Look::Normal, Look::Disabled, Look::Normal, Look::Normal}));
}

TEST(ThemeTest, PressedSurfacesDarkenAndTurnOverAndDisabledOnesLoseTheirColour) {
  Surface button = SurfaceFor("button");
  EXPECT_FALSE(button.Flat());
  EXPECT_GT(button.radius, 0);
  EXPECT_GT(button.shadow, 0);
  Surface pressed = InLook(button, Look::Pressed);
  EXPECT_LT(pressed.top.r + pressed.top.g, button.bottom.r + button.bottom.g + 1e-4f);  // lit from below
  EXPECT_EQ(pressed.shadow, 0);                                                         // pushed flat onto the screen
  Surface disabled = InLook(button, Look::Disabled);
  EXPECT_NEAR(disabled.top.r, disabled.top.g, 0.01f);  // grey
  EXPECT_TRUE(SurfaceFor("dialog_shade").Flat());
  // Unknown names stay apart from each other, and are themed too.
  EXPECT_NE(SurfaceFor("a sprite").top, SurfaceFor("another sprite").top);
  EXPECT_FALSE(SurfaceFor("a sprite").Flat());
}

TEST(ShelfPackerTest, PlacesRowsWithoutOverlapAndStartsTheTextSpaceAnew) {
  ShelfPacker packer(100, 60);
  auto a = packer.Place(40, 20), b = packer.Place(40, 10), c = packer.Place(40, 20);  // c: a new row
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(b->x, 41);
  EXPECT_EQ(b->y, 0);
  EXPECT_EQ(c->x, 0);
  EXPECT_EQ(c->y, 21);  // below the tallest of the first row, with its gap
  int mark = packer.Mark();
  EXPECT_FALSE(packer.Place(120, 5));  // wider than the area
  auto d = packer.Place(90, 16);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->y, 42);
  EXPECT_FALSE(packer.Place(90, 16));  // full
  packer.ResetTo(mark);
  auto e = packer.Place(90, 16);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->y, mark);  // the space after the mark is used again; what lies above stays
}

TEST_F(DrawListTest, MarkupBecomesStyledRunsOnOneLine) {
  auto& label = Add<widgets::Label>("L", nullptr, 0, 0, 400, 40);
  label.SetFontSize(20);
  label.SetColor({0, 0, 1, 1});
  label.SetText("[ff0000]Red[-] [b]Bold[/b][80]half");
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "Red");
  EXPECT_EQ(texts[0].color, (widgets::Color{1, 0, 0, 1}));
  EXPECT_EQ(texts[1].text, " ");
  EXPECT_EQ(texts[1].color, (widgets::Color{0, 0, 1, 1}));
  EXPECT_EQ(texts[2].text, "Bold");
  EXPECT_TRUE(texts[2].bold);
  EXPECT_NEAR(texts[3].color.a, 128.0f / 255, 1e-4);
  // Centred: 12 characters of 10 px each, runs side by side.
  EXPECT_FLOAT_EQ(texts[0].rect.x, -60);
  EXPECT_FLOAT_EQ(texts[1].rect.x, -30);
  EXPECT_FLOAT_EQ(texts[3].rect.x + texts[3].rect.width, 60);
}

TEST_F(DrawListTest, PivotAlignsAndLineLimitsHoldAndOverflowShrinksOrClips) {
  auto& left = Add<widgets::Label>("Left", nullptr, 0, 0, 200, 100);
  left.SetPivot(widgets::Pivot::TopLeft);  // the rectangle hangs below and right of its point
  left.SetFontSize(20);
  left.SetOverflow(widgets::Label::Overflow::ClampContent);
  left.SetMaxLineCount(1);
  left.SetText("first\nsecond");
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);  // a limit of one line: the first line only
  EXPECT_EQ(texts[0].text, "first");
  EXPECT_FLOAT_EQ(texts[0].rect.x, 0);
  EXPECT_FLOAT_EQ(texts[0].rect.y + texts[0].rect.height, 0);  // at the top
  EXPECT_TRUE(texts[0].clipped);

  // Single-line without a limit: no wrapping, but every written line.
  left.SetMaxLineCount(0);
  left.SetMultiLine(false);
  left.SetText("a line far too long for this label\nsecond");
  texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_GT(texts[0].rect.width, 200);  // clipped, not wrapped
  EXPECT_EQ(texts[1].text, "second");
  EXPECT_LT(texts[1].rect.y, texts[0].rect.y);

  left.SetOverflow(widgets::Label::Overflow::ShrinkContent);
  left.SetText("a line far too long for this narrow label");  // 41 chars: 410 px at 20
  texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_LT(texts[0].fontSize, 20);
  EXPECT_LE(texts[0].rect.width, 200);
}

TEST_F(DrawListTest, MultiLineLabelsWrapAtSpacesAndBetweenHangul) {
  auto& label = Add<widgets::Label>("L", nullptr, 0, 0, 100, 200);
  label.SetPivot(widgets::Pivot::Left);
  label.SetFontSize(20);  // 10 px a character: 10 characters a line
  label.SetOverflow(widgets::Label::Overflow::ResizeHeight);
  label.SetText(
      "hello "
      "there\n\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E"
      "\x84\xEB\x8B\x89\xEB\x84\xA4");
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "hello ");
  EXPECT_EQ(texts[1].text, "there");
  EXPECT_EQ(utf8::Length(texts[2].text), 10u);
  EXPECT_EQ(utf8::Length(texts[3].text), 1u);
  EXPECT_GT(texts[0].rect.y, texts[1].rect.y);  // lines go down
  EXPECT_FLOAT_EQ(texts[0].rect.x, 0);          // the rectangle starts at a left pivot
}

TEST_F(DrawListTest, FocusedInputGetsACaretAfterItsTextAndOpenPopupsCoverEverything) {
  auto& input = Add<widgets::Input>("Name", nullptr, 0, 0, 300, 50, 1);
  auto& label = Add<widgets::Label>("Label", &input.gameObject(), 0, 0, 280, 40, 2);
  label.SetFontSize(20);
  input.SetLabel(&label);
  input.SetValue("abcd");  // 40 px, centred: ends at x = 20
  auto& popup = Add<widgets::PopupList>("Region", nullptr, 0, 100, 200, 40, 0);
  popup.AddItem("Asia");
  popup.AddItem("Europe");
  Add<widgets::Sprite>("Cover", nullptr, 0, 0, 1280, 720, 500);

  DrawState state;
  state.focused = &input;
  auto items = Draw(state);
  auto caret = std::find_if(items.begin(), items.end(),
                            [](const DrawItem& i) { return i.kind == Kind::Fill && i.rect.width == 2; });
  ASSERT_NE(caret, items.end());
  EXPECT_NEAR(caret->rect.x, 21, 1e-3);

  popup.Open();
  items = Draw();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().text, "Europe");         // drawn last, above the cover
  EXPECT_FLOAT_EQ(PopupItemRect(popup, 1).y, 0);  // two rows below the list's own box
}

}  // namespace
}  // namespace window
