#pragma once
// The phone's back button (Escape in the window): it closes what lies on top, one thing a
// press, and only with nothing open asks to leave: the match in a match, the game elsewhere.
#include "platform/engine.h"

namespace app {

void PressBack(engine::World& world);

}  // namespace app
