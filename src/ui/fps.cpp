#include "ui/fps.h"

#include <iomanip>
#include <sstream>

void FPS::Update() {
  // The engine has no time scale, so the frame time is already unscaled.
  float frame = static_cast<float>(world().DeltaTime());
  deltaTime += (frame - deltaTime) * 0.1f;
}

void FPS::LateUpdate() {
  // Nothing to show before a frame time is known.
  if (!UL || deltaTime <= 0) return;
  std::ostringstream text;
  text << std::setprecision(7) << 1.0f / deltaTime;
  UL->SetText(text.str());
}
