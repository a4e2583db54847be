#pragma once
// The on-screen analogue stick: a pad on the controller panel. A touch that lands on the pad
// holds the stick until it lifts; the stick's value is the touch's offset from the pad's
// centre over the pad's radius (within the unit circle, nothing inside the dead zone), and the
// knob shows it. The value goes to the input service, where the controls read it.
#include "platform/engine.h"
#include "platform/widgets.h"

namespace input {
class Input;
}

// A touch's point, from the input's screen pixels (origin at the lower left) to the widgets'
// reference screen (origin at the centre), where the pad and the buttons are laid out.
engine::Vec2 TouchToReference(const input::Input& in, engine::Vec2 pixels);

class Joystick : public engine::Component {
 public:
  static constexpr float kDeadZone = 0.1f;

  engine::Ref<widgets::Sprite> Pad;
  engine::Ref<widgets::Sprite> Knob;

  void Update() override;
  // A panel switched off lets the stick go.
  void OnDisable() override;

  bool Held() const { return finger_ >= 0; }

 private:
  void Hold(engine::Vec2 value);
  void Let();
  int finger_ = -1;
};
