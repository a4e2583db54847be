/*
 * Computes speed factors, headings and animator speeds from plain values, without keeping state
 * between calls. A stick value is first scaled by the speed factor, then gives a heading, and the
 * angle interpolation turns the avatar towards it.
 */
#include "controls/movement_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/static_manager.h"

namespace movement {

// The order of the tests is the priority: for a zombie the ready phase outranks the final minute,
// which outranks the escape boost.
SpeedFactor SpeedFactorFor(const SpeedSituation& s) {
  if (!s.zombie) return {s.ready || s.addSpeed > 0 ? 1.15f : 1.f, false};
  if (s.ready) return {0.35f, false};
  bool item = s.zombieItemSpeed > 0;
  if (s.finalMinute) return {item ? 1.2f : 1.1f, item};
  if (s.addSpeed > 0) return {item ? 0.72f : 0.66f, item};
  return {item ? 0.95f : 0.78f, item};
}

// Up (0, 1) gives -90 + 90 = 0. Left comes out as -90, the same heading as 270.
float HeadingOf(float fx, float fz) { return std::atan2(-fz, fx) * kRadToDeg + 90; }

float LadderHeadingOf(float fx, float fz) { return fz < 0 ? HeadingOf(fx, fz) : 0; }

float LerpAngle(float from, float to, float t) {
  // From 350 to 10 the difference of -340 becomes 20, so the turn passes through 360 instead of
  // going back the long way.
  float delta = std::fmod(to - from, 360.f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta * std::clamp(t, 0.f, 1.f);
}

float to2(float s) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s));
  return std::strtof(text, nullptr);
}

float RunningSpeedParameter(bool zombie, int hp, bool finalMinute, float zombieItemSpeed) {
  if (!zombie) return hp < StaticManager::InjuredHP ? 0.2f : 1.f;
  if (finalMinute) return 2;
  // The time left doubles as the speed, capped at 2: with 1.234 seconds left the animator gets
  // 1.23.
  if (zombieItemSpeed > 0) return zombieItemSpeed > 2 ? 2 : to2(zombieItemSpeed);
  return 1;
}

float StandingSpeedParameter(bool zombie, int hp) { return !zombie && hp < StaticManager::InjuredHP ? -1.f : 0.f; }

}  // namespace movement
