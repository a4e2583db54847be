/*
 * Walks the world's object tree, puts what is visible into painting order and turns it into a flat
 * list of draw items. VisibleWidgets collects and sorts the widgets; BuildDrawList adds entries
 * for the pressed highlight, the caret and open pop-ups, sorts again by depth and order, and lets
 * a Builder expand each entry into items. The ad overlay's items are appended after that, so they
 * paint above everything else. Rectangles have y growing upwards, which is why lists and pop-ups
 * step downwards by subtracting.
 */
#include "platform/window/widget_draw_list.h"

#include <algorithm>

#include "platform/window/ad_overlay.h"

namespace window {
namespace {

using widgets::Color;
using widgets::Rect;

// Entries of the painting order: a widget, or something drawn over a widget and its
// children (a pressed highlight, a caret), or an open pop-up's entries above everything.
struct Entry {
  enum class What { Widget, Highlight, Caret, PopupItems };
  What what = What::Widget;
  widgets::Widget* widget = nullptr;
  int depth = 0;
  // A double, so that an entry can sit halfway between two widgets, whose own orders are whole
  // numbers.
  double order = 0;
};

constexpr int kPopupDepth = 1 << 30;  // open pop-up entries cover every other widget
constexpr float kTextListFontRatio = 0.72f;

// Visits an object before its children and numbers the widgets as it finds them. An inactive
// object or a prototype cuts off its whole subtree, while a widget that is not visible is merely
// skipped and its children are still visited.
void Collect(engine::GameObject& object, std::vector<VisibleWidget>& out, size_t& order) {
  if (!object.ActiveSelf() || object.IsPrototype()) return;
  for (const auto& c : object.Components())
    if (auto* w = dynamic_cast<widgets::Widget*>(c.get()); w && w->Visible()) out.push_back({w, w->Depth(), order++});
  for (engine::GameObject* child : object.Children()) Collect(*child, out, order);
}

// Multiplies channel by channel, with the widget's alpha folded into the result, so a white base
// leaves the tint's colour as it is.
Color Tint(Color base, Color tint, float alpha) {
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * alpha};
}

DrawItem Fill(Rect r, Color c) {
  DrawItem item;
  item.rect = r;
  item.color = c;
  return item;
}

DrawItem SpriteItem(Rect r, std::string name, float alpha, Color tint = {}, Look look = Look::Normal) {
  return SpriteDraw(r, std::move(name), Tint({}, tint, alpha), look);
}

class Builder {
 public:
  Builder(const MeasureText& measure, const DrawState& state) : measure_(measure), state_(state) {}

  void Widget(widgets::Widget& w) {
    float alpha = w.FinalAlpha();
    if (auto* label = dynamic_cast<widgets::Label*>(&w)) return Append(LayoutLabel(*label, measure_, alpha));
    if (auto* sprite = dynamic_cast<widgets::Sprite*>(&w)) return Sprite(*sprite, alpha);
    if (auto* view = dynamic_cast<render::ModelView*>(&w)) return Model(*view, alpha);
    bool bare = w.gameObject().ChildCount() == 0;  // nothing of its own drawn beneath it
    Rect r = w.ScreenRect();
    if (auto* toggle = dynamic_cast<widgets::Toggle*>(&w); toggle && bare) {
      Add(SpriteItem(r, "check_back", alpha));
      if (toggle->Value()) Add(SpriteItem(Inset(r, 0.1f), "check", alpha));
    } else if (auto* slider = dynamic_cast<widgets::Slider*>(&w); slider && bare) {
      Add(SpriteItem(r, "bar_back", alpha));
      Add(SpriteItem(Filled(r, slider->Value()), "bar_fill", alpha));
    } else if (auto* button = dynamic_cast<widgets::Button*>(&w); button && bare) {
      Add(SpriteItem(r, "button", alpha, {}, ButtonLook(button)));
    } else if (auto* list = dynamic_cast<widgets::TextList*>(&w)) {
      TextList(*list, alpha);
    } else if (auto* popup = dynamic_cast<widgets::PopupList*>(&w); popup && bare) {
      Add(SpriteItem(r, "button", alpha));
      Text(popup->Value(), r, static_cast<int>(r.height * 0.6f), widgets::Pivot::Center, alpha);
    } else if (auto* input = dynamic_cast<widgets::Input*>(&w); input && bare) {
      Add(SpriteItem(r, "input_back", alpha));
      // Typed text is passed without markup parsing, so tags a player types appear as characters
      // instead of changing the style.
      Text(input->Value(), r, static_cast<int>(r.height * 0.6f), widgets::Pivot::Left, alpha, false);
    }
  }

  void Highlight(widgets::Widget& w) { Add(SpriteItem(w.ScreenRect(), "highlight", w.FinalAlpha())); }

  // After the input's text: at the end of its label's last line, or where typing starts.
  void Caret(widgets::Input& input) {
    // In the off phase of the blink nothing is added, although the caret's entry is still in the
    // sorted list.
    if (!state_.caretOn) return;
    auto* label = input.gameObject().GetComponentInChildren<widgets::Label>();
    Rect area = label ? label->ScreenRect() : input.ScreenRect();
    int size = label ? label->FontSize() : static_cast<int>(area.height * 0.6f);
    Color color = label ? label->GetColor() : Color{};
    // Starting guess for an empty field: the middle of a centred label, otherwise 2 pixels in from
    // the left edge. It is replaced below as soon as there is laid-out text.
    float x = area.x + (label && label->GetPivot() == widgets::Pivot::Center ? area.width * 0.5f : 2.0f);
    float y = area.y + (area.height - static_cast<float>(size)) * 0.5f;
    if (label) {
      // Laid out again just to find where the text ends, so alpha is 1 here; the input's real
      // alpha is applied to the caret colour further down.
      auto items = LayoutLabel(*label, measure_, 1);
      if (!items.empty()) {
        const DrawItem& last = items.back();
        x = last.rect.x + last.rect.width;
        // The size comes from the laid-out item, since shrinking to fit may have made it smaller
        // than the label's own font size.
        size = last.fontSize;
        y = last.rect.y + (last.rect.height - static_cast<float>(size)) * 0.5f;
      }
    }
    color.a *= input.FinalAlpha();
    Add(Fill({x + 1, y, 2, static_cast<float>(size)}, color));
  }

  void PopupItems(widgets::PopupList& popup) {
    float alpha = popup.FinalAlpha();
    for (size_t i = 0; i < popup.Items().size(); ++i) {
      Rect r = PopupItemRect(popup, i);
      // Compared by text, not by position, so two entries with the same text are both shown as
      // chosen.
      bool chosen = popup.Items()[i] == popup.Value();
      Add(SpriteItem(r, chosen ? "button" : "list_item", alpha));
      Text(popup.Items()[i], Inset(r, 0.05f), static_cast<int>(r.height * 0.55f), widgets::Pivot::Left, alpha);
    }
  }

  // Moves the list out, so call it once, after the last entry has been built.
  std::vector<DrawItem> Take() { return std::move(items_); }

 private:
  // The face of a button shows the button's state.
  void Sprite(widgets::Sprite& s, float alpha) {
    // Looks at the direct parent only: a sprite nested deeper under a button keeps its normal
    // look.
    engine::GameObject* parent = s.gameObject().Parent();
    widgets::Button* button = parent ? parent->GetComponent<widgets::Button>() : nullptr;
    Look look = button ? ButtonLook(button) : Look::Normal;
    // A fill amount of 0 leaves a rectangle without width or height, which Add then drops.
    Add(SpriteItem(Filled(s.ScreenRect(), s.FillAmount()), s.SpriteName(), alpha, s.GetColor(), look));
  }

  Look ButtonLook(const widgets::Button* button) const {
    // Disabled is tested first, so a button switched off while held down looks disabled, not
    // pressed.
    if (!button->IsEnabled()) return Look::Disabled;
    return state_.pressed == button ? Look::Pressed : Look::Normal;
  }

  void Model(const render::ModelView& view, float alpha) {
    DrawItem item = Fill(view.ScreenRect(), {1, 1, 1, alpha});
    item.kind = DrawItem::Kind::Model;
    item.model = &view;
    Add(std::move(item));
  }

  void TextList(widgets::TextList& list, float alpha) {
    Rect r = list.ScreenRect();
    float lineHeight = r.height / static_cast<float>(list.VisibleLineCount());
    // A list 200 high with 10 lines has rows of 20, and 20 * 0.72 = 14.4 gives size 14. The floor
    // of 6 keeps very low rows from asking for a tiny or zero font size.
    int size = std::max(6, static_cast<int>(lineHeight * kTextListFontRatio));
    // Starts at the upper edge and moves down one row per line, so the first visible line is on
    // top.
    float top = r.y + r.height;
    for (const std::string& line : list.VisibleLines()) {
      TextBlock block;
      block.rect = {r.x, top - lineHeight, r.width, lineHeight};
      block.fontSize = size;
      block.pivot = widgets::Pivot::Left;
      block.maxLines = 1;
      block.wrap = false;
      block.overflow = widgets::Label::Overflow::ClampContent;
      for (DrawItem& item : LayoutText(widgets::ParseMarkup(line), block, measure_, alpha)) {
        // Clips to the whole list and not to the single row, so a glyph slightly taller than its
        // row is not cut at the row's edge.
        item.clip = r;
        Add(std::move(item));
      }
      top -= lineHeight;
    }
  }

  void Text(const std::string& text, Rect r, int size, widgets::Pivot pivot, float alpha, bool markup = true) {
    TextBlock block;
    block.rect = r;
    block.fontSize = std::max(size, 6);
    block.pivot = pivot;
    block.maxLines = 1;
    block.wrap = false;
    std::vector<widgets::TextRun> runs;
    if (markup)
      runs = widgets::ParseMarkup(text);
    else
      runs.push_back({text, {}});
    Append(LayoutText(runs, block, measure_, alpha));
  }

  static Rect Inset(Rect r, float fraction) {
    // The margin comes from the shorter side and is the same all round: a 100 by 40 rectangle with
    // fraction 0.1 loses 4 on each side and becomes 92 by 32.
    float d = std::min(r.width, r.height) * fraction;
    return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d};
  }
  // The filled part: from the left of a wide bar, from the bottom of a tall one.
  static Rect Filled(Rect r, float amount) {
    // A square counts as wide and fills from the left. The origin stays put in both cases, so a
    // tall bar grows upwards from its bottom edge.
    if (r.height > r.width)
      r.height *= amount;
    else
      r.width *= amount;
    return r;
  }

  // The one gate into the list: fully transparent or empty items are dropped here, so callers need
  // not check for zero alpha, fill or size.
  void Add(DrawItem item) {
    if (item.color.a > 0 && item.rect.width > 0 && item.rect.height > 0) items_.push_back(std::move(item));
  }
  void Append(std::vector<DrawItem> items) {
    for (auto& item : items) Add(std::move(item));
  }

  // Held by reference, so the caller's measure function and state must outlive the builder.
  const MeasureText& measure_;
  const DrawState& state_;
  std::vector<DrawItem> items_;
};

// The place just above a widget and everything beneath it in the tree that is visible.
Entry Above(const std::vector<VisibleWidget>& visible, size_t index, Entry::What what) {
  const VisibleWidget& v = visible[index];
  // Half a step above the widget's own order: a widget with order 3 gives 3.5, which paints after
  // it and before order 4 at the same depth.
  Entry e{what, v.widget, v.depth, static_cast<double>(v.order) + 0.5};
  engine::GameObject& owner = v.widget->gameObject();
  for (const VisibleWidget& other : visible)
    if (&other.widget->gameObject() == &owner || other.widget->gameObject().IsChildOf(&owner)) {
      // Keeps the largest pair of depth and order among the owner's widgets and its descendants,
      // depth deciding first. A child at depth 5 therefore lifts the entry to depth 5 even if its
      // parent is at 2.
      if (other.depth > e.depth || (other.depth == e.depth && other.order + 0.5 > e.order))
        e.depth = other.depth, e.order = static_cast<double>(other.order) + 0.5;
    }
  return e;
}

}  // namespace

DrawItem SpriteDraw(widgets::Rect rect, std::string name, widgets::Color tint, Look look) {
  DrawItem item = Fill(rect, tint);
  item.kind = DrawItem::Kind::Sprite;
  item.sprite = std::move(name);
  item.look = look;
  return item;
}

std::vector<VisibleWidget> VisibleWidgets(engine::World& world) {
  std::vector<VisibleWidget> out;
  size_t order = 0;
  // One counter runs through all roots, so orders are unique across the world and later roots
  // paint later at equal depth.
  for (engine::GameObject* root : world.Roots()) Collect(*root, out, order);
  std::stable_sort(out.begin(), out.end(),
                   [](const VisibleWidget& a, const VisibleWidget& b) { return a.depth < b.depth; });
  return out;
}

std::vector<DrawItem> BuildDrawList(engine::World& world, const MeasureText& measure, const DrawState& state) {
  std::vector<VisibleWidget> visible = VisibleWidgets(world);
  std::vector<Entry> entries;
  // Room for the widgets plus one highlight and one caret; open pop-ups may still make it grow.
  entries.reserve(visible.size() + 2);
  for (size_t i = 0; i < visible.size(); ++i) {
    widgets::Widget* w = visible[i].widget;
    entries.push_back({Entry::What::Widget, w, visible[i].depth, static_cast<double>(visible[i].order)});
    if (w == state.pressed) entries.push_back(Above(visible, i, Entry::What::Highlight));
    if (w == state.focused) entries.push_back(Above(visible, i, Entry::What::Caret));
    if (auto* popup = dynamic_cast<widgets::PopupList*>(w); popup && popup->IsOpen())
      entries.push_back({Entry::What::PopupItems, w, kPopupDepth, static_cast<double>(visible[i].order)});
  }
  // If the pressed widget is also the focused input, its highlight and caret have equal keys. The
  // stable sort keeps them as pushed, so the caret stays on top of the highlight.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
  Builder builder(measure, state);
  for (const Entry& e : entries) {
    switch (e.what) {
      case Entry::What::Widget:
        builder.Widget(*e.widget);
        break;
      case Entry::What::Highlight:
        builder.Highlight(*e.widget);
        break;
      case Entry::What::Caret:
        // The cast holds because a caret entry is made only for the widget equal to state.focused,
        // which is an Input.
        builder.Caret(static_cast<widgets::Input&>(*e.widget));
        break;
      case Entry::What::PopupItems:
        builder.PopupItems(static_cast<widgets::PopupList&>(*e.widget));
        break;
    }
  }
  std::vector<DrawItem> items = builder.Take();
  for (DrawItem& item : AdOverlay(world, measure)) items.push_back(std::move(item));
  return items;
}

widgets::Rect PopupItemRect(const widgets::PopupList& popup, size_t i) {
  // With the list at y 300 and height 40, entry 0 sits at y 260 and entry 1 at 220, each touching
  // the one above.
  Rect r = popup.ScreenRect();
  return {r.x, r.y - r.height * static_cast<float>(i + 1), r.width, r.height};
}

}  // namespace window
