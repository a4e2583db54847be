#pragma once
// How unattended play touches the screen: the way a finger would, so that whatever covers a
// button or an item gets the touch instead.
#include "platform/engine.h"

namespace widgets {
class Button;
}

namespace autoplay {

// The object's button when it is shown, else null.
widgets::Button* ShownButton(engine::GameObject* object);
// Taps the button where it shows; false when something else is on top of it.
bool TapButton(engine::World& world, widgets::Button& button);
// A finger that lands on a point of the screen (input pixels, origin lower left) and lifts at
// once; false when a button covers the point, which the finger would press instead.
bool TapScreen(engine::World& world, engine::Vec2 point);

}  // namespace autoplay
