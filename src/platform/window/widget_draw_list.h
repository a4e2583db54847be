#pragma once
// What a frame draws, worked out from the world's widgets without any drawing library: a
// list of sprites (a picture or a themed surface by name), filled rectangles, outlines and
// positioned text runs on the reference screen, in the order they are painted. The renderer
// only turns it into pixels; tests read it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/widgets.h"
#include "platform/window/theme.h"

namespace window {

struct DrawItem {
  // Sprite: the picture or themed surface named `sprite` (see theme.h), tinted by `color`.
  // Model: an interface view of the 3D scene (render::ModelView) fills the rectangle.
  enum class Kind { Fill, Outline, Text, Model, Sprite };
  Kind kind = Kind::Fill;
  widgets::Rect rect;        // reference screen; for text the run's box (one line high)
  widgets::Color color;      // final colour, the widget's drawn alpha included
  std::string sprite;        // Sprite: its name
  Look look = Look::Normal;  // Sprite: pressed or disabled buttons
  std::string text;          // Text: one run of one style, no line breaks
  int fontSize = 0;          // Text: in reference pixels
  bool bold = false;
  bool clipped = false;  // draw only inside `clip`
  widgets::Rect clip;
  const render::ModelView* model = nullptr;  // Model: the view to draw
};

// A sprite item: the picture or themed surface `name`, tinted.
DrawItem SpriteDraw(widgets::Rect rect, std::string name, widgets::Color tint = {}, Look look = Look::Normal);

// The width of a text in reference pixels at a font size.
using MeasureText = std::function<float(std::string_view text, int fontSize, bool bold)>;
// The height of one line of text at a font size.
float LineHeight(int fontSize);

// What the input side adds to the picture.
struct DrawState {
  const widgets::Widget* pressed = nullptr;  // a widget held down: drawn highlighted
  const widgets::Input* focused = nullptr;   // the input that takes typing: drawn with a caret
  bool caretOn = true;                       // the caret's blink phase
};

// A widget on screen with its place in the painting order.
struct VisibleWidget {
  widgets::Widget* widget = nullptr;
  int depth = 0;
  size_t order = 0;  // tree order: later paints later at equal depth
};
// Every visible widget of the world (active in the hierarchy, switched on, drawn alpha above
// zero), sorted bottom to top.
std::vector<VisibleWidget> VisibleWidgets(engine::World& world);

// The frame's draw list, bottom to top.
std::vector<DrawItem> BuildDrawList(engine::World& world, const MeasureText& measure, const DrawState& state = {});

// How a block of styled text sits in a rectangle.
struct TextBlock {
  widgets::Rect rect;
  int fontSize = 24;
  widgets::Pivot pivot = widgets::Pivot::Center;  // alignment, horizontally and vertically
  int maxLines = 0;                               // 0: any number
  bool wrap = true;                               // break lines at the rectangle's width
  widgets::Label::Overflow overflow = widgets::Label::Overflow::ShrinkContent;
};
// Places runs in lines: "\n" breaks a line, wrapping breaks at spaces and between CJK
// characters, ShrinkContent lowers the font size until the text fits, ClampContent clips to
// the rectangle. Adjacent pieces of one style on a line become one run.
std::vector<DrawItem> LayoutText(const std::vector<widgets::TextRun>& runs, const TextBlock& block,
                                 const MeasureText& measure, float alpha);
// A label's text as draw items (its markup, colour, size, pivot and line limit).
std::vector<DrawItem> LayoutLabel(const widgets::Label& label, const MeasureText& measure, float alpha);

// Where entry i of an open pop-up list is drawn and tapped: a column below the list.
widgets::Rect PopupItemRect(const widgets::PopupList& popup, size_t i);

}  // namespace window
