/*
 * Turns a wish to touch something into a click or a finger press, after asking the widgets' hit
 * test which button lies at that point.
 */
#include "app/autoplay_taps.h"

#include "controls/joystick.h"
#include "platform/input.h"
#include "platform/widgets.h"

namespace autoplay {
namespace {

constexpr int kTapFinger = 9;  // apart from the fingers a front end numbers from 0

}  // namespace

widgets::Button* ShownButton(engine::GameObject* object) {
  auto* b = object ? object->GetComponent<widgets::Button>() : nullptr;
  return b && b->gameObject().ActiveInHierarchy() ? b : nullptr;
}

bool TapButton(engine::World& world, widgets::Button& button) {
  widgets::Rect r = button.ScreenRect();
  engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  // Only the centre is tested, so a button covered just at its edge is still clicked.
  if (widgets::ButtonAt(world, centre) != &button) return false;
  return button.Click();
}

bool TapScreen(engine::World& world, engine::Vec2 point) {
  input::Input& in = input::Current();
  // The hit test takes reference coordinates, while the finger below takes the point unconverted.
  if (widgets::ButtonAt(world, TouchToReference(in, point))) return false;
  in.Press(kTapFinger, point);
  in.Release(kTapFinger, point);
  return true;
}

}  // namespace autoplay
