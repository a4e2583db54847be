// Matrices and boxes of the render layer.
#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace render {

Mat4 Mat4::Identity() {
  Mat4 r;
  // A new matrix is all zeros, so only the diagonal needs setting.
  for (int i = 0; i < 4; ++i) r.At(i, i) = 1;
  return r;
}

Mat4 Mat4::Translation(Vec3 t) { return Trs(t, Quat::Identity(), Vec3::One()); }

Mat4 Mat4::Scale(Vec3 s) { return Trs(Vec3::Zero(), Quat::Identity(), s); }

Mat4 Mat4::Rotation(Quat q) {
  Mat4 r = Identity();
  // The columns of a rotation matrix are the places where the x, y and z axes land, so rotating
  // the three axes gives the whole matrix.
  Vec3 axes[3] = {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()};
  for (int c = 0; c < 3; ++c) {
    r.At(0, c) = axes[c].x;
    r.At(1, c) = axes[c].y;
    r.At(2, c) = axes[c].z;
  }
  return r;
}

Mat4 Mat4::Trs(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Rotation(rotation);
  for (int c = 0; c < 3; ++c) {
    float s = c == 0 ? scale.x : c == 1 ? scale.y : scale.z;
    // Scaling whole columns applies the scale before the rotation, along the object's own axes.
    for (int row = 0; row < 3; ++row) r.At(row, c) *= s;
  }
  r.At(0, 3) = position.x;
  r.At(1, 3) = position.y;
  r.At(2, 3) = position.z;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // Row of a times column of b: the product applies b first, then a.
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, c);
      r.At(row, c) = sum;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  // Takes w as 1 and leaves out the bottom row, so it suits poses and scales but not a projection,
  // which needs the divide by w.
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

void Bounds::Add(Vec3 p) {
  // The starting values of plus and minus 1e30 lose to any ordinary point, so the first one
  // becomes both corners.
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::Add(const Bounds& b) {
  // The corners of an empty box are the 1e30 markers; adding them would blow this box up to that
  // size.
  if (b.Empty()) return;
  Add(b.min);
  Add(b.max);
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  Bounds out;
  if (Empty()) return out;
  // The centre moves; the extents along each world axis add up the absolute columns.
  Vec3 c = matrix.TransformPoint(Center());
  Vec3 e = Extents();
  Vec3 half;
  // Half sizes (2, 1, 1) turned 90 degrees about y become (1, 1, 2). At slanted angles the result
  // is larger than the shape, but still encloses it.
  for (int row = 0; row < 3; ++row) {
    float sum =
        std::fabs(matrix.At(row, 0)) * e.x + std::fabs(matrix.At(row, 1)) * e.y + std::fabs(matrix.At(row, 2)) * e.z;
    (row == 0 ? half.x : row == 1 ? half.y : half.z) = sum;
  }
  out.min = c - half;
  out.max = c + half;
  return out;
}

Mat4 View::ViewMatrix() const {
  // The inverse of the view's pose: rotate back, after moving the eye to the origin.
  Mat4 back = Mat4::Rotation(rotation.Inverse());
  return back * Mat4::Translation(-position);
}

Mat4 View::ProjectionMatrix() const {
  // View space looks along +z; GL's clip space wants depth -1 at near and +1 at far.
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  // For 60 degrees this is 1 / tan(30°), about 1.73: a point at height 0.577 and depth 1 lands on
  // the top edge, at 1.
  float f = 1.0f / std::tan(verticalFov * kDegToRad * 0.5f);
  // A far distance at or below the near one is raised just past it, since fa - n is a divisor
  // below.
  float n = nearClip, fa = std::max(farClip, nearClip + 1e-3f);
  Mat4 p;
  p.At(0, 0) = f / Aspect();
  p.At(1, 1) = f;
  // With near 1 and far 3 these two entries are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, and
  // depth 3 gives (6 - 3) / 3 = 1.
  p.At(2, 2) = (fa + n) / (fa - n);
  p.At(2, 3) = -2 * fa * n / (fa - n);
  // Puts the view depth into w, so GL's divide shrinks distant things; it is positive because the
  // view looks along +z.
  p.At(3, 2) = 1;
  return p;
}

}  // namespace render
