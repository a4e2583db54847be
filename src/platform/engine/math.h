#pragma once
// Small vector and rotation types of the engine. Angles are in degrees; y is up, z is depth.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  // Component-wise product, used for scales.
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // The point reached from `from` toward `to` moving at most maxStep (`to` once within it).
  static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 gap = to - from;
    float length = gap.Length();
    return length <= maxStep || length == 0 ? to : from + gap * (maxStep / length);
  }
  float Length() const { return std::sqrt(Dot(*this, *this)); }
  Vec3 Normalized() const {
    float len = Length();
    return len > 1e-6f ? *this / len : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

// A unit quaternion. Euler angles follow the usual game convention: a rotation about z,
// then about x, then about y (so the y angle is the heading about the vertical axis).
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in [0, 360) each, the inverse of Euler().
  Vec3 EulerAngles() const;
  Quat Inverse() const { return {w, -x, -y, -z}; }
  // Inline: world poses are worked out through every parent, many times a step.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
  }
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.f * Vec3::Cross(u, v);
    return v + q.w * t + Vec3::Cross(u, t);
  }
  friend bool operator==(Quat a, Quat b) = default;
  // Angle between two rotations in degrees.
  static float Angle(Quat a, Quat b);
};

// Wraps an angle into [0, 360).
float WrapAngle(float degrees);

}  // namespace engine
