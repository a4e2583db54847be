#pragma once
// Small motion helpers of the grab and the bots' steering.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace steering {

// An angle (degrees) eased toward another along the shorter way, by the factor t in [0, 1].
inline float LerpAngle(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0) delta += 360;
  if (delta > 180) delta -= 360;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

inline float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// (v.x, 0, v.z) made unit length; zero when it has no length.
inline engine::Vec3 Flat(engine::Vec3 v) {
  engine::Vec3 flat{v.x, 0, v.z};
  float length = flat.Length();
  return length > 0 && std::isfinite(length) ? flat * (1 / length) : engine::Vec3{};
}

}  // namespace steering
