#pragma once
// The sky pass of the GL back end: a vertical gradient over the viewport, its horizon where
// the view sees the horizontal, drawn before the world with no depth.
#include "platform/render.h"

namespace render::gl {

class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;
  bool Ready() const { return program_ != 0; }
  void Draw(const View& view, const SkyMaterial& sky);

 private:
  unsigned program_ = 0, vao_ = 0;
  int top_ = -1, horizon_ = -1, bottom_ = -1, horizonY_ = -1;
};

// Where the horizon of a view crosses the viewport, from -1 (bottom) to 1 (top).
float HorizonHeight(const View& view);

}  // namespace render::gl
