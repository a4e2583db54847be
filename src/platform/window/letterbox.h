#pragma once
// The mapping between the 1280 x 720 reference screen (centre origin, y up) and window pixels
// (top-left origin, y down): the reference screen is scaled uniformly to fit the window and
// centred, leaving bars on two sides.
#include "platform/engine.h"
#include "platform/widgets.h"

namespace window {

// A rectangle in window pixels, top-left origin.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Letterbox {
 public:
  Letterbox(int pixelWidth, int pixelHeight);
  float Scale() const { return scale_; }
  // The area the reference screen covers.
  PixelRect Viewport() const;
  // A reference rectangle (lower-left corner, y up) in window pixels.
  PixelRect ToPixels(const widgets::Rect& r) const;
  engine::Vec2 ToPixels(engine::Vec2 reference) const;
  // A window pixel on the reference screen; false when it falls on a bar.
  bool ToReference(float px, float py, engine::Vec2& out) const;

 private:
  float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace window
