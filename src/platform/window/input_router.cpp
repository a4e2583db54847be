/*
 * Player input is queued here and acted on at the start of the world's next frame, or at once
 * through Dispatch. Pointer presses are hit-tested to a widget and remembered until release, and
 * the release acts if it lands on the same widget, while sliders follow the pointer from the press
 * on. Typed text, Backspace and Submit reach whichever input holds the focus, which a tap gives
 * and a tap elsewhere, Back or Submit takes away. The pressed widget, the dragged slider and the
 * acting finger are shared by all pointer events, so they are set and cleared together.
 */
#include "platform/window/input_router.h"

#include <algorithm>

#include "platform/utf8.h"
#include "platform/window/ad_overlay.h"
#include "platform/window/widget_draw_list.h"

namespace window {
namespace {

// Buttons are left out on purpose: TargetAt finds them through ButtonAt and then compares the two
// results.
bool Interactive(widgets::Widget* w) {
  return dynamic_cast<widgets::Toggle*>(w) || dynamic_cast<widgets::Slider*>(w) || dynamic_cast<widgets::Input*>(w) ||
         dynamic_cast<widgets::PopupList*>(w);
}

// The open pop-up list whose entry lies under the point, with the entry's index.
widgets::PopupList* PopupItemAt(engine::World& world, engine::Vec2 at, size_t& index) {
  std::vector<VisibleWidget> visible = VisibleWidgets(world);
  for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
    auto* popup = dynamic_cast<widgets::PopupList*>(it->widget);
    if (!popup || !popup->IsOpen()) continue;
    // The comma expression stores the entry's index and then returns the list; `index` is left as
    // it was when nothing is hit.
    for (size_t i = 0; i < popup->Items().size(); ++i)
      if (PopupItemRect(*popup, i).Contains(at)) return index = i, popup;
  }
  return nullptr;
}

// The slider's value at a point: along its long side.
float SliderValueAt(const widgets::Slider& slider, engine::Vec2 at) {
  widgets::Rect r = slider.ScreenRect();
  // A slider at x 100 and 200 wide gives 0.25 for a point at x 150. A square one counts as
  // horizontal, and the floor of 1 avoids dividing by zero.
  float v = r.height > r.width ? (at.y - r.y) / std::max(r.height, 1.0f) : (at.x - r.x) / std::max(r.width, 1.0f);
  return std::clamp(v, 0.0f, 1.0f);
}

std::string WithoutLastCodePoint(const std::string& s) {
  auto points = utf8::Decode(s);
  // Cuts at the byte offset where the last code point starts, so a three-byte Hangul syllable goes
  // whole: "a한" becomes "a".
  return points.empty() ? s : s.substr(0, points.back().offset);
}

}  // namespace

widgets::Widget* InputRouter::TargetAt(engine::World& world, engine::Vec2 point) {
  std::vector<VisibleWidget> visible = VisibleWidgets(world);
  const VisibleWidget* other = nullptr;
  // Walks from the last painted to the first and stops at the first hit. `other` points into
  // `visible`, which must stay unchanged until the end.
  for (auto it = visible.rbegin(); it != visible.rend() && !other; ++it)
    if (Interactive(it->widget) && it->widget->ScreenRect().Contains(point)) other = &*it;
  widgets::Button* button = widgets::ButtonAt(world, point);
  if (!button) return other ? other->widget : nullptr;
  if (!other) return button;
  // Both: the one painted on top wins.
  auto place = std::find_if(visible.begin(), visible.end(), [&](const VisibleWidget& v) { return v.widget == button; });
  // A button that is not in the visible list has no paint order, so depth alone decides and a tie
  // goes to the button.
  if (place == visible.end())
    return button->Depth() >= other->depth ? static_cast<widgets::Widget*>(button) : other->widget;
  // Paint order only breaks ties in depth: a button at depth 2, order 5 loses to a toggle at depth
  // 2, order 7.
  bool buttonAbove = place->depth != other->depth ? place->depth > other->depth : place->order > other->order;
  return buttonAbove ? static_cast<widgets::Widget*>(button) : other->widget;
}

void InputRouter::OnFrameBegin(engine::World& world) {
  std::vector<InputEvent> events;
  // Swapping first means that an event queued by a handler waits for the next frame and does not
  // change the vector being walked.
  events.swap(queue_);
  for (const InputEvent& e : events) Dispatch(world, e);
}

void InputRouter::Dispatch(engine::World& world, const InputEvent& e) {
  engine::World::Scope scope(world);  // handlers reach the world's hub
  switch (e.kind) {
    case InputEvent::Kind::Pointer:
      return Pointer(world, e.pointer);
    case InputEvent::Kind::Wheel:
      return Wheel(world, e.pointer.position, e.lines);
    case InputEvent::Kind::Back:
      // Back first leaves a line being typed, as a phone's back button drops its keyboard.
      if (Focused()) return focused_.Reset();
      if (onBack_) onBack_();
      return;
    case InputEvent::Kind::ControlKey:
      // Releases pass even while an input is focused, so a key held down when typing begins does
      // not stay down for the listener.
      if (onKey_ && (!e.key.down || !Focused())) onKey_(e.key);
      return;
    default:
      return Edit(e);
  }
}

// A hidden input keeps the focus but takes no typing; it takes it again if shown before the focus
// is dropped.
widgets::Input* InputRouter::Focused() const {
  widgets::Input* in = focused_.Get();
  return in && in->Visible() ? in : nullptr;
}

void InputRouter::Pointer(engine::World& world, const PointerEvent& e) {
  if (onPointer_) onPointer_(e);
  using Phase = PointerEvent::Phase;
  // Forgetting the press here keeps a touch that began before the ad from acting on a widget after
  // it.
  if (AdCovers(world)) {  // the video takes every tap
    pressed_.Reset();
    dragging_.Reset();
    finger_ = -1;
    if (e.phase == Phase::Ended) AdTap(world, e.position);
    return;
  }
  if (e.phase == Phase::Began) {
    if (finger_ >= 0 && pressed_) return;  // one pointer acts at a time
    finger_ = e.finger;
    size_t index = 0;
    // Entries of open lists are tried before everything else, so an entry lying over another
    // widget takes the press.
    widgets::Widget* target = PopupItemAt(world, e.position, index);
    if (!target) target = TargetAt(world, e.position);
    pressed_ = target;
    if (auto* slider = dynamic_cast<widgets::Slider*>(target)) {
      dragging_ = slider;
      Drag(*slider, e.position);
    }
    return;
  }
  if (e.finger != finger_) return;
  if (e.phase == Phase::Moved) {
    if (auto* slider = dragging_.Get()) Drag(*slider, e.position);
    return;
  }
  finger_ = -1;
  // Read before the reset. A slider already got its value while moving, so its release is not
  // treated as a tap.
  bool dragged = static_cast<bool>(dragging_);
  dragging_.Reset();
  if (e.phase == Phase::Ended && !dragged) Release(world, e.position);
  // Cleared only after Release, which compares against it. A pointer that ends in another phase
  // than Ended gets here without acting.
  pressed_.Reset();
}

void InputRouter::Release(engine::World& world, engine::Vec2 at) {
  widgets::Widget* pressed = pressed_.Get();
  size_t index = 0;
  if (widgets::PopupList* popup = PopupItemAt(world, at, index)) {
    // The press recorded the list and not the entry, so pressing entry 1 and releasing on entry 3
    // picks entry 3.
    if (popup == pressed) popup->Select(index);
    return;
  }
  widgets::Widget* target = TargetAt(world, at);
  // The target is spared because Act toggles it: closed here, an open list would be opened again
  // by the same tap.
  CloseOpenPopups(world, target);
  if (!dynamic_cast<widgets::Input*>(target)) focused_.Reset();
  if (target && target == pressed) Act(*target, at);
}

void InputRouter::Act(widgets::Widget& target, engine::Vec2) {
  if (auto* button = dynamic_cast<widgets::Button*>(&target))
    button->Click();
  else if (auto* toggle = dynamic_cast<widgets::Toggle*>(&target))
    toggle->Tap();
  else if (auto* input = dynamic_cast<widgets::Input*>(&target))
    focused_ = input;
  else if (auto* popup = dynamic_cast<widgets::PopupList*>(&target))
    popup->IsOpen() ? popup->Close() : popup->Open();
}

void InputRouter::Drag(widgets::Slider& slider, engine::Vec2 at) { slider.Drag(SliderValueAt(slider, at)); }

void InputRouter::Wheel(engine::World& world, engine::Vec2 at, float lines) {
  // Only text lists are considered, so a button or other widget above one does not block
  // scrolling.
  std::vector<VisibleWidget> visible = VisibleWidgets(world);
  for (auto it = visible.rbegin(); it != visible.rend(); ++it)
    if (auto* list = dynamic_cast<widgets::TextList*>(it->widget); list && list->ScreenRect().Contains(at))
      return list->Scroll(lines);
}

void InputRouter::Edit(const InputEvent& e) {
  widgets::Input* input = Focused();
  if (!input) return;
  switch (e.kind) {
    case InputEvent::Kind::Text:
      input->Type(input->Value() + e.text);
      break;
    case InputEvent::Kind::Backspace:
      if (!input->Value().empty()) input->Type(WithoutLastCodePoint(input->Value()));
      break;
    case InputEvent::Kind::Submit:
      // A sent line hands the keys back to the controls.
      focused_.Reset();
      // The focus is already gone, so whatever this sets off finds Focused() null.
      input->Submit();
      break;
    default:
      break;
  }
}

void InputRouter::CloseOpenPopups(engine::World& world, const widgets::Widget* except) {
  for (const VisibleWidget& v : VisibleWidgets(world))
    if (auto* popup = dynamic_cast<widgets::PopupList*>(v.widget); popup && popup != except) popup->Close();
}

InputRouter& InputRouterOf(engine::World& world) {
  if (auto* router = world.GetService<InputRouter>()) return *router;
  return world.AddService<InputRouter>();
}

}  // namespace window
