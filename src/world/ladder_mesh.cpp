/*
 * Builds the ladder from boxes, two rails and evenly spaced rungs, merged into one mesh.
 */
#include "world/ladder_mesh.h"

#include <cmath>

render::Mesh LadderMesh(engine::Vec3 size) {
  render::Mesh mesh;
  const float t = kLadderBarThickness;
  const float back = size.z * 0.5f - t;     // the side away from the side view's camera
  const float railX = (size.x - t) * 0.5f;  // the rails are its sides
  for (float side : {-1.0f, 1.0f})
    mesh.Append(render::BoxMesh({t, size.y, t}), render::Mat4::Translation({side * railX, 0, back}));
  int rungs = static_cast<int>(std::floor(size.y / kLadderRungSpacing));
  // Centres the rungs on the origin: a height of 1 gives 3 rungs, at -0.3, 0 and 0.3. Below one
  // spacing there are none.
  float first = -0.5f * kLadderRungSpacing * static_cast<float>(rungs - 1);
  for (int i = 0; i < rungs; ++i) {
    float y = first + kLadderRungSpacing * static_cast<float>(i);
    mesh.Append(render::BoxMesh({2 * railX, t, t}), render::Mat4::Translation({0, y, back}));
  }
  mesh.ComputeBounds();
  return mesh;
}
