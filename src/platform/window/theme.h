#pragma once
// The interface theme: how a sprite name without a picture is drawn. Every surface is a
// rounded rectangle with a rim, a vertical gradient, an optional drop shadow and a gloss on
// its upper half, all in one palette; buttons darken when pressed and grey out when disabled.
#include <string_view>

#include "platform/widgets.h"

namespace window {

// The state a surface is drawn in.
enum class Look { Normal, Pressed, Disabled };

struct Surface {
  widgets::Color top, bottom;  // the body's gradient
  widgets::Color rim;          // the ring around the body (alpha 0: none)
  float radius = 0;            // corner radius in reference pixels; kRound: a capsule or circle
  float rimWidth = 0;          // reference pixels
  float shadow = 0;            // blur of the drop shadow in reference pixels; 0: none
  float gloss = 0;             // alpha of the highlight over the upper half; 0: none
  // One flat colour: drawn as a plain rectangle.
  bool Flat() const { return radius <= 0 && rim.a <= 0 && shadow <= 0 && gloss <= 0 && top == bottom; }
};

inline constexpr float kRound = 1e4f;

// The surface of a sprite name. Unknown names get a surface in a colour derived from the
// name, so that distinct sprites stay apart.
Surface SurfaceFor(std::string_view spriteName);
// The surface in a state: pressed darkens it and turns the gradient over, disabled greys it.
Surface InLook(Surface surface, Look look);

// The colour of the drop shadow under raised surfaces.
inline constexpr widgets::Color kDropShadow{0.04f, 0.02f, 0.12f, 0.42f};
// The colour under text drawn on surfaces: a soft dark shadow keeps captions legible on
// bright buttons.
inline constexpr widgets::Color kTextShadow{0.08f, 0.05f, 0.16f, 0.55f};

}  // namespace window
