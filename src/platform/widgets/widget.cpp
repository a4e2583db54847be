/*
 * Keeps widget sizes, alpha and fill within their ranges and derives from the stored state what is
 * shown: the screen rectangle, the effective alpha and the visible text lines.
 */
#include <algorithm>
#include <sstream>

#include "platform/widgets.h"

namespace widgets {

void Widget::SetWidth(int w) { width_ = std::max(w, minWidth_); }
void Widget::SetHeight(int h) { height_ = std::max(h, minHeight_); }

void Widget::SetMinSize(int w, int h) {
  minWidth_ = std::max(w, 0);
  minHeight_ = std::max(h, 0);
  SetSize(width_, height_);
}

void Widget::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

// Multiplies in the alpha of each ancestor that has a Widget and passes over the others. 0.5 under
// 0.5 gives 0.25, and a single 0 hides everything below it.
float Widget::FinalAlpha() const {
  float a = alpha_;
  for (const engine::GameObject* o = gameObject().Parent(); o; o = o->Parent())
    if (const Widget* w = o->GetComponent<Widget>()) a *= w->alpha_;
  return a;
}

bool Widget::Visible() const { return gameObject().ActiveInHierarchy() && Enabled() && FinalAlpha() > 0; }

Rect Widget::ScreenRect() const {
  engine::Vec3 p = gameObject().Position();
  engine::Vec3 s = gameObject().LossyScale();
  float w = static_cast<float>(width_) * s.x, h = static_cast<float>(height_) * s.y;
  int column = static_cast<int>(pivot_) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(pivot_) / 3;     // 0 top, 1 middle, 2 bottom
  // The object's position is the pivot point, and x and y become the lower left corner. A 100 x 40
  // widget at the origin, unscaled, with pivot 8 has column 2 and row 2, so x = -100 and y = 0.
  float x = p.x - w * 0.5f * static_cast<float>(column);
  float y = p.y - h * 0.5f * static_cast<float>(2 - row);
  return {x, y, w, h};
}

void Label::SetText(std::string text) {
  // Equal text returns early, so revision_ moves only when the text really changes.
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

std::vector<std::string> Label::VisibleLines() const {
  std::vector<std::string> lines;
  std::istringstream in(markup_ ? PlainText() : text_);
  std::string line;
  while (std::getline(in, line)) {
    if (maxLines_ > 0 && static_cast<int>(lines.size()) == maxLines_) break;
    lines.push_back(line);
  }
  return lines;
}

void Sprite::SetFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

}  // namespace widgets
