/*
 * Keeps the state of the interactive controls and turns player acts into handler calls. Type,
 * Drag, Select and Tap first check that the object is active and store the new value before the
 * handlers run, whereas the SetValue methods update value and display without calling handlers. A
 * text list with a scroll bar reads and writes its position through that slider instead of its own
 * field.
 */
#include <algorithm>
#include <cmath>

#include "platform/widgets.h"

namespace widgets {

// ---- Button ------------------------------------------------------------------------------

bool Button::Click() {
  if (!gameObject().ActiveInHierarchy() || !Enabled() || !enabled_) return false;
  onClick_.Run();
  return true;
}

// ---- TextList ----------------------------------------------------------------------------

void TextList::Add(std::string line) {
  lines_.push_back(std::move(line));
  while (lines_.size() > history_) lines_.pop_front();
}

void TextList::Clear() { lines_.clear(); }

void TextList::SetHistory(size_t n) {
  // At least one line is kept, so a history of 0 still holds the newest line.
  history_ = std::max<size_t>(n, 1);
  while (lines_.size() > history_) lines_.pop_front();
}

void TextList::SetScrollBar(Slider* bar) { scrollBar_ = bar; }

float TextList::ScrollValue() const { return scrollBar_ ? scrollBar_->Value() : scroll_; }

void TextList::SetScrollValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (scrollBar_)
    scrollBar_->SetValue(v);
  else
    scroll_ = v;
}

// Value 0 shows the oldest lines and 1 the newest, so a positive count scrolls back. With 30 lines
// and 10 visible, hidden is 20 and Scroll(2) takes 1.0 to 0.9.
void TextList::Scroll(float lines) {
  size_t hidden = lines_.size() > static_cast<size_t>(visibleCount_) ? lines_.size() - visibleCount_ : 0;
  // Also keeps the division below from dividing by zero.
  if (hidden == 0) return;
  float v = std::clamp(ScrollValue() - lines / static_cast<float>(hidden), 0.0f, 1.0f);
  // Unlike SetValue, Drag runs the bar's change handlers and is ignored while the bar's object is
  // inactive.
  if (scrollBar_)
    scrollBar_->Drag(v);
  else
    scroll_ = v;
}

std::vector<std::string> TextList::VisibleLines() const {
  size_t count = static_cast<size_t>(visibleCount_);
  size_t hidden = lines_.size() > count ? lines_.size() - count : 0;
  // With 20 hidden lines and a value of 0.9 the view starts at index 18.
  size_t first = static_cast<size_t>(std::lround(static_cast<float>(hidden) * ScrollValue()));
  first = std::min(first, hidden);
  size_t end = std::min(lines_.size(), first + count);
  return {lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.begin() + static_cast<std::ptrdiff_t>(end)};
}

// ---- Input -------------------------------------------------------------------------------

std::string Input::Limited(std::string v) const {
  if (limit_ <= 0) return v;
  int points = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only other bytes start a character. With
    // a limit of 2, "aéb" is cut at byte 3 and keeps "aé" whole.
    bool starts = (static_cast<unsigned char>(v[i]) & 0xC0) != 0x80;
    if (starts && ++points > limit_) {
      v.resize(i);
      break;
    }
  }
  return v;
}

void Input::SetValue(std::string v) {
  value_ = Limited(std::move(v));
  if (label_) label_->SetText(value_);
}

void Input::SetLabel(Label* label) {
  label_ = label;
  if (!label) return;
  label->SetSupportsMarkup(false);  // typed text shows as typed
  label->SetText(value_);
}

void Input::Type(std::string text) {
  if (!gameObject().ActiveInHierarchy()) return;
  // The text replaces the whole value, and handlers get it as cut by the limit.
  SetValue(std::move(text));
  onChange_.Run({value_});
}

void Input::Submit() {
  if (!gameObject().ActiveInHierarchy()) return;
  onSubmit_.Run({value_});
}

// ---- Slider ------------------------------------------------------------------------------

float Slider::Snapped(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  // Steps include both ends: 5 steps give n = 4, so 0.3 becomes round(1.2) / 4 = 0.25. Below 2
  // steps the value stays continuous, and n is never 0.
  if (steps_ >= 2) {
    float n = static_cast<float>(steps_ - 1);
    v = std::round(v * n) / n;
  }
  return v;
}

void Slider::SetValue(float v) {
  value_ = Snapped(v);
  if (foreground_) foreground_->SetFillAmount(value_);
}

void Slider::SetForeground(Sprite* fill) {
  foreground_ = fill;
  if (fill) fill->SetFillAmount(value_);
}

void Slider::Drag(float v) {
  if (!gameObject().ActiveInHierarchy()) return;
  float before = value_;
  SetValue(v);
  // Compares snapped values, so a drag that stays within one step runs no handlers.
  if (value_ != before) onChange_.Run({value_});
}

// ---- PopupList ---------------------------------------------------------------------------

void PopupList::Clear() { items_.clear(); }

bool PopupList::Select(size_t i) {
  if (!open_ || i >= items_.size() || !gameObject().ActiveInHierarchy()) return false;
  value_ = items_[i];
  // Closed before the handlers run, so they see the new value and a shut list.
  open_ = false;
  onChange_.Run({value_});
  return true;
}

// ---- Toggle ------------------------------------------------------------------------------

void Toggle::SetValue(bool on) {
  value_ = on;
  ShowCheckMark();
}

void Toggle::SetCheckMark(Widget* mark) {
  checkMark_ = mark;
  ShowCheckMark();
}

void Toggle::ShowCheckMark() {
  if (checkMark_) checkMark_->SetAlpha(value_ ? 1.0f : 0.0f);
}

void Toggle::Tap() {
  if (!gameObject().ActiveInHierarchy()) return;
  SetValue(!value_);
  onChange_.Run({value_});
}

}  // namespace widgets
