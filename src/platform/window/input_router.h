#pragma once
// Turns the player's pointer and keyboard into widget acts. A front end queues events; the
// router acts on them at the start of the world's next frame, hit-testing the topmost
// interactive widget:
//   - a tap (press and release on the same widget) clicks a button (widgets::ButtonAt picks
//     the button), taps a toggle, focuses an input, opens or closes a pop-up list, or picks
//     an entry of an open pop-up list (any tap elsewhere closes it);
//   - pressing a slider drags it, along its long side, until release;
//   - the wheel scrolls the text list under the pointer;
//   - typed text goes into the focused input, Backspace removes a character, Return submits
//     and ends the typing;
//   - Escape ends the typing in a focused input, and otherwise calls the back handler;
//   - control keys go to the control-key listener (presses only while no input is focused).
// The pointer listener sees every pointer event first. A pointer that pressed nothing
// interactive (the on-screen stick, say) does not keep another finger from acting.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"
#include "platform/window.h"

namespace window {

struct InputEvent {
  enum class Kind { Pointer, Wheel, Text, Backspace, Submit, Back, ControlKey };
  Kind kind = Kind::Pointer;
  PointerEvent pointer;  // Pointer; Wheel uses its position
  float lines = 0;       // Wheel: positive towards older lines
  std::string text;      // Text
  ControlKeyEvent key;   // ControlKey
};

class InputRouter : public engine::Service {
 public:
  void Queue(InputEvent event) { queue_.push_back(std::move(event)); }
  // Acts on the queued events, in order.
  void OnFrameBegin(engine::World& world) override;
  // Acts on one event now (with the world current).
  void Dispatch(engine::World& world, const InputEvent& event);

  void SetBackHandler(std::function<void()> fn) { onBack_ = std::move(fn); }
  void SetPointerListener(std::function<void(const PointerEvent&)> fn) { onPointer_ = std::move(fn); }
  void SetControlKeyListener(std::function<void(const ControlKeyEvent&)> fn) { onKey_ = std::move(fn); }

  // The input that takes typing, while it is on screen.
  widgets::Input* Focused() const;
  // The widget held down by the pointer, if any.
  widgets::Widget* Pressed() const { return pressed_.Get(); }

  // The widget a tap at `point` reaches: an entry of an open pop-up list first, then the
  // topmost of ButtonAt's button and the visible toggles, sliders, inputs and pop-up lists.
  static widgets::Widget* TargetAt(engine::World& world, engine::Vec2 point);

 private:
  void Pointer(engine::World& world, const PointerEvent& e);
  void Release(engine::World& world, engine::Vec2 at);
  void Act(widgets::Widget& target, engine::Vec2 at);
  void Drag(widgets::Slider& slider, engine::Vec2 at);
  void Wheel(engine::World& world, engine::Vec2 at, float lines);
  void Edit(const InputEvent& e);
  void CloseOpenPopups(engine::World& world, const widgets::Widget* except);

  std::vector<InputEvent> queue_;
  engine::Ref<widgets::Widget> pressed_;
  engine::Ref<widgets::Slider> dragging_;
  engine::Ref<widgets::Input> focused_;
  int finger_ = -1;  // the pointer that pressed; other fingers do not act
  std::function<void()> onBack_;
  std::function<void(const PointerEvent&)> onPointer_;
  std::function<void(const ControlKeyEvent&)> onKey_;
};

// The world's router, added the first time it is asked for.
InputRouter& InputRouterOf(engine::World& world);

}  // namespace window
