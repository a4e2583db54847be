#pragma once
// The keyboard as the stick and the jump button: arrows or WASD push the stick (opposite keys
// cancel, a diagonal is as long as a straight push), Space jumps.
#include "platform/engine.h"

class KeyboardControls {
 public:
  enum class Key { Left, Right, Up, Down, Jump };

  // A key went down or up. Returns true when the stick's value changed.
  bool Apply(Key key, bool down);
  engine::Vec2 Stick() const;

 private:
  bool left_ = false, right_ = false, up_ = false, down_ = false;
};

// Feeds a key to the current world: the stick to the input service, a jump to the controls.
void ApplyKey(KeyboardControls& keys, KeyboardControls::Key key, bool down);
