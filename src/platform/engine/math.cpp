/*
 * Angle wrapping and the conversions between quaternions, axis angles and Euler angles. Callers
 * pass and receive degrees; radians appear only inside, for the trigonometric functions.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
}  // namespace

float WrapAngle(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a < 0) a += 360.f;
  // A tiny negative angle such as -1e-6 rounds to exactly 360 in the addition above, and must
  // become 0 to stay in range.
  if (a >= 360.f) a -= 360.f;
  return a;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
  // Inverse of R = Ry * Rx * Rz: read the angles off the rotation matrix.
  float m12 = 2 * (y * z - w * x);  // row 1, column 2
  float sx = std::clamp(-m12, -1.f, 1.f);
  float ax = std::asin(sx);
  float ay, az;
  // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y takes
  // the whole turn.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    float m20 = 2 * (x * z - w * y);
    float m00 = 1 - 2 * (y * y + z * z);
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  return {WrapAngle(ax * kRadToDeg), WrapAngle(ay * kRadToDeg), WrapAngle(az * kRadToDeg)};
}

float Quat::Angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  return 2.f * std::acos(std::min(d, 1.f)) * kRadToDeg;
}

}  // namespace engine
