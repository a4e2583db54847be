// The shape meshes: sized as the colliders are, closed, with outward unit normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace render {
namespace {

// A null core leaves out the outward check, as for the quad: it is flat, so it has no inside to
// point away from. The size is the full extent along each axis, so the sphere of radius 0.5 is 1
// across.
struct ShapeCase {
  const char* name;
  Mesh mesh;
  Vec3 size;
  // The point of the shape's core nearest to a surface point: its normal points away from it.
  Vec3 (*core)(Vec3 surface);
};

Vec3 Centre(Vec3) { return {}; }
// The segment ends at half the height less the radius, 0.9 - 0.3 = 0.6. A point on the side keeps
// its own y, so its offset is level; the top point at y 0.9 clamps to 0.6 and its offset points
// straight up.
Vec3 CapsuleAxis(Vec3 p) { return {0, std::clamp(p.y, -0.6f, 0.6f), 0}; }  // radius 0.3, height 1.8

TEST(ShapeMeshes, AreSizedLikeTheCollidersWithOutwardNormals) {
  ShapeCase cases[] = {
      {"box", BoxMesh({2, 1, 4}), {2, 1, 4}, Centre},
      {"sphere", SphereMesh(0.5f), {1, 1, 1}, Centre},
      {"capsule", CapsuleMesh(0.3f, 1.8f), {0.6f, 1.8f, 0.6f}, CapsuleAxis},
      {"quad", QuadMesh(), {1, 1, 0}, nullptr},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = c.mesh;
    Vec3 extent = m.bounds.max - m.bounds.min;
    EXPECT_NEAR(extent.x, c.size.x, 1e-4f);
    EXPECT_NEAR(extent.y, c.size.y, 1e-4f);
    EXPECT_NEAR(extent.z, c.size.z, 1e-4f);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) {
      EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
      if (c.core) {
        // Only the sign is checked: away from the middle of a box face, the flat normal is not in
        // line with the offset from the centre.
        EXPECT_GT(Vec3::Dot(v.normal, v.position - c.core(v.position)), 0);
      }
    }
  }
}

TEST(ShapeMeshes, AMergedMeshCarriesPositionsAndNormalsThroughTheMatrix) {
  Mesh merged;
  // The scale makes the box 4 by 1 by 1, then the quarter turn about y lays the long side on z: z
  // spans -2 to 2 and x spans 9.5 to 10.5.
  merged.Append(BoxMesh({1, 1, 1}), Mat4::Trs({10, 0, 0}, Quat::Euler(0, 90, 0), {4, 1, 1}));
  EXPECT_NEAR(merged.bounds.min.z, -2, 1e-4f);  // the long side turned onto z
  EXPECT_NEAR(merged.bounds.max.x, 10.5f, 1e-4f);
  for (const Vertex& v : merged.vertices) {
    // The scale stretches x fourfold, so normals must come out at unit length in spite of it.
    EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
    EXPECT_GT(Vec3::Dot(v.normal, v.position - Vec3{10, 0, 0}), 0);
  }
}

TEST(MeshTable, SharesShapesAndBumpsTheVersionOfAReplacedMesh) {
  MeshTable table;
  EXPECT_EQ(table.Box(), table.Box());
  EXPECT_EQ(table.Capsule(0.3f, 1.8f), table.Capsule(0.3f, 1.8f));
  EXPECT_NE(table.Capsule(0.3f, 1.8f), table.Capsule(0.3f, 1.2f));
  MeshId id = table.Add(BoxMesh({1, 1, 1}));
  uint64_t before = table.Version(id);
  table.Replace(id, SphereMesh(1));
  EXPECT_GT(table.Version(id), before);
  table.Remove(id);
  EXPECT_EQ(table.Get(id), nullptr);
  EXPECT_EQ(table.Version(id), 0u);
}

}  // namespace
}  // namespace render
