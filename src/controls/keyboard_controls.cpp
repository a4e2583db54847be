/*
 * Keeps the pressed state of four direction keys and derives the stick from it. A direction key
 * reaches the input service only when its state changes, while a jump key goes straight to the
 * controls and leaves the stick alone.
 */
#include "controls/keyboard_controls.h"

#include <cmath>

#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "platform/input.h"

bool KeyboardControls::Apply(Key key, bool down) {
  bool* held = nullptr;
  switch (key) {
    case Key::Left:
      held = &left_;
      break;
    case Key::Right:
      held = &right_;
      break;
    case Key::Up:
      held = &up_;
      break;
    case Key::Down:
      held = &down_;
      break;
    case Key::Jump:
      // Jump has no held state, and returning here keeps the null pointer from being dereferenced
      // below.
      return false;
  }
  // A repeated press of a held key reports no change, so the stick is not sent again.
  bool changed = *held != down;
  *held = down;
  return changed;
}

engine::Vec2 KeyboardControls::Stick() const {
  engine::Vec2 v{static_cast<float>(right_) - static_cast<float>(left_),
                 static_cast<float>(up_) - static_cast<float>(down_)};
  float len = v.Length();
  // Up and right together have length 1.41 and are scaled to about 0.71 each.
  return len > 1 ? v * (1 / len) : v;
}

void ApplyKey(KeyboardControls& keys, KeyboardControls::Key key, bool down) {
  if (key == KeyboardControls::Key::Jump) {
    ControllManager* controll = MainManager::Get(&MainManager::Controll);
    if (down && controll) controll->Jump();
    return;
  }
  if (keys.Apply(key, down)) input::Current().SetStick(keys.Stick());
}
