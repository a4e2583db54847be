/*
 * Computes one scale and two offsets from the window size, then uses them to convert points and
 * rectangles both ways, flipping y.
 */
#include "platform/window/letterbox.h"

#include <algorithm>

namespace window {
namespace {
constexpr float kRefW = static_cast<float>(widgets::kReferenceWidth);
constexpr float kRefH = static_cast<float>(widgets::kReferenceHeight);
}  // namespace

Letterbox::Letterbox(int pixelWidth, int pixelHeight) {
  // A minimised window may report 0; at least 1 keeps the scale above zero for ToReference's
  // division.
  float w = static_cast<float>(std::max(pixelWidth, 1)), h = static_cast<float>(std::max(pixelHeight, 1));
  // A 1920 x 1200 window gives min(1.5, 1.67) = 1.5, with 60-pixel bars above and below.
  scale_ = std::min(w / kRefW, h / kRefH);
  offsetX_ = (w - kRefW * scale_) * 0.5f;
  offsetY_ = (h - kRefH * scale_) * 0.5f;
}

PixelRect Letterbox::Viewport() const { return {offsetX_, offsetY_, kRefW * scale_, kRefH * scale_}; }

engine::Vec2 Letterbox::ToPixels(engine::Vec2 p) const {
  return {offsetX_ + (p.x + kRefW * 0.5f) * scale_, offsetY_ + (kRefH * 0.5f - p.y) * scale_};
}

PixelRect Letterbox::ToPixels(const widgets::Rect& r) const {
  engine::Vec2 topLeft = ToPixels(engine::Vec2{r.x, r.y + r.height});
  return {topLeft.x, topLeft.y, r.width * scale_, r.height * scale_};
}

bool Letterbox::ToReference(float px, float py, engine::Vec2& out) const {
  // Written even when the point is on a bar.
  out = {(px - offsetX_) / scale_ - kRefW * 0.5f, kRefH * 0.5f - (py - offsetY_) / scale_};
  return out.x >= -kRefW * 0.5f && out.x <= kRefW * 0.5f && out.y >= -kRefH * 0.5f && out.y <= kRefH * 0.5f;
}

}  // namespace window
