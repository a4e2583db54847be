#pragma once
// There are no image assets: every sprite or texture name stands for a flat colour, chosen
// so that panels, buttons, bars and icons stay apart and text on them stays legible.
#include <string_view>

#include "platform/widgets.h"

namespace window {

// The colour a sprite name is drawn in before the sprite's own colour tints it. Unknown
// names get a muted colour derived from the name, so distinct sprites stay distinct.
widgets::Color SpriteBaseColor(std::string_view spriteName);

}  // namespace window
