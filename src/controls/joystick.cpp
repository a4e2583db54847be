/*
 * Turns touches on the pad into a stick value for the input service. Each update tries to claim a
 * finger if none holds the stick, then follows only that finger through holding to release. The
 * claimed finger is the state that ties the steps together: while it is set, other touches are
 * ignored, and every release clears it.
 */
#include "controls/joystick.h"

#include <algorithm>

#include "platform/input.h"

engine::Vec2 TouchToReference(const input::Input& in, engine::Vec2 p) {
  constexpr float kWidth = widgets::kReferenceWidth, kHeight = widgets::kReferenceHeight;
  // The floor of 1 avoids a division by zero when the screen reports no size. The middle pixel of
  // a screen of any size maps to (0, 0).
  float sx = kWidth / static_cast<float>(std::max(in.ScreenWidth(), 1));
  float sy = kHeight / static_cast<float>(std::max(in.ScreenHeight(), 1));
  return {p.x * sx - kWidth / 2, p.y * sy - kHeight / 2};
}

void Joystick::Update() {
  widgets::Sprite* pad = Pad.Get();
  if (!pad) return;
  const input::Input& in = input::Current();
  const widgets::Rect r = pad->ScreenRect();
  const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  const float radius = std::max(r.width, r.height) / 2;
  bool seen = false;
  for (const input::Touch& t : in.Touches()) {
    engine::Vec2 at = TouchToReference(in, t.position);
    // Only the start of a touch can claim the stick, so a finger sliding onto the pad does not.
    // Once claimed, the finger may leave the pad and keep its hold.
    if (finger_ < 0 && t.phase == input::TouchPhase::Began && (at - centre).Length() <= radius) finger_ = t.fingerId;
    if (t.fingerId != finger_) continue;
    seen = true;
    if (t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled)
      Let();
    else
      Hold((at - centre) * (1 / radius));
  }
  if (!seen && Held()) Let();  // the touch went without its end (a panel change, a lost focus)
}

void Joystick::Hold(engine::Vec2 value) {
  float len = value.Length();
  // Scaling keeps the direction: (3, 4) becomes (0.6, 0.8).
  if (len > 1) value = value * (1 / len);
  // The zeroed value also puts the knob back in the centre.
  if (len < kDeadZone) value = {};
  input::Current().SetStick(value);
  if (widgets::Sprite* knob = Knob.Get(); knob && Pad)
    knob->gameObject().SetLocalPosition({value.x * Pad->Width() / 2, value.y * Pad->Height() / 2, 0});
}

void Joystick::Let() {
  finger_ = -1;
  input::Current().SetStick({});
  if (widgets::Sprite* knob = Knob.Get()) knob->gameObject().SetLocalPosition({});
}

void Joystick::OnDisable() {
  if (Held()) Let();
}
