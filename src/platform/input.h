#pragma once
// Touch input and the virtual analogue stick, as the game reads them.
//
// The front end (or a test) feeds raw pointer events between frames; at the start of each
// frame the service turns them into that frame's touch list, the way a phone reports it: a
// touch is Began in the frame it lands, Moved or Stationary while it is held, Ended in the
// frame it lifts, and gone after that. Each finger advances by at most one step per frame, so
// a tap that lands and lifts between two frames is seen as Began, then Ended. With multi-touch
// off only the first finger down is reported.
//
// Positions are screen pixels with the origin at the lower left, on a screen of
// ScreenWidth() x ScreenHeight() pixels.
#include <deque>
#include <vector>

#include "platform/engine.h"

namespace input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  engine::Vec2 position;
};

class Input : public engine::Service {
 public:
  // This frame's touches, in the order their fingers went down.
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  void SetScreenSize(int width, int height);

  // Raw events from the front end; they reach Touches() at the next frame's start.
  void Press(int finger, engine::Vec2 position);
  void MoveTo(int finger, engine::Vec2 position);
  void Release(int finger, engine::Vec2 position);
  void Cancel(int finger);

  // The on-screen stick's value, x to the right and y up, within the unit circle.
  engine::Vec2 Stick() const { return stick_; }
  void SetStick(engine::Vec2 value);

  void OnFrameBegin(engine::World& world) override;

 private:
  struct Event {
    int finger;
    TouchPhase phase;  // Began, Moved, Ended or Canceled
    engine::Vec2 position;
  };
  struct Finger {
    int id;
    TouchPhase phase;
    engine::Vec2 position;
  };
  Finger* FindFinger(int id);

  std::deque<Event> pending_;
  std::vector<Finger> fingers_;  // held fingers, in landing order
  std::vector<Touch> touches_;
  bool multiTouch_ = false;
  int width_ = 1280;
  int height_ = 720;
  engine::Vec2 stick_;
};

// The input of the current world; a world without one gets one on first use.
Input& Current();

}  // namespace input
