// The shape meshes and the world's mesh table.
#include <cmath>
#include <sstream>
#include <string>

#include "platform/render.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 16;  // around the vertical axis
constexpr int kCapRings = 6;   // from a pole to the equator

// A face from its corners in turn; `edged` gives the corners face coordinates, so that the
// shader draws the face's rim.
void Quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Surface surface = Surface::Plain,
          bool edged = false) {
  // Indices count from the vertices already in the mesh, so several quads can be put into one
  // mesh.
  auto base = static_cast<uint32_t>(mesh.vertices.size());
  const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  Vec3 points[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    Vertex v{points[i], normal, {1, 1, 1, 1}};
    v.surface = static_cast<float>(surface);
    if (edged) v.faceU = corners[i][0], v.faceV = corners[i][1];
    mesh.vertices.push_back(v);
  }
  // Triangles abc and acd. Callers give the corners so that (b - a) x (c - b) points along
  // `normal`; another turn would face the triangles the other way.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// A surface of revolution about y: rings from the bottom pole to the top pole, each ring at
// height y with radius r and the normal's (radial, vertical) parts.
struct Ring {
  float y, radius, normalRadial, normalY;
};

// Each ring gets 17 vertices for 16 segments, the last one closing the circle at the first one's
// place. Neighbouring rings are joined by two triangles per segment, wound to face outward like
// Quad's. Fewer than two rings give no triangles.
Mesh Revolve(const std::vector<Ring>& rings) {
  Mesh mesh;
  for (const Ring& ring : rings)
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / kSegments;
      Vec3 radial{std::cos(a), 0, std::sin(a)};
      mesh.vertices.push_back({radial * ring.radius + Vec3{0, ring.y, 0},
                               Vec3{radial.x * ring.normalRadial, ring.normalY, radial.z * ring.normalRadial},
                               {1, 1, 1, 1}});
    }
  auto row = static_cast<uint32_t>(kSegments + 1);
  for (uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s) {
      // With r = 1 and s = 0: a = 17, b = 18, and c = 34, d = 35 on the ring above. At a pole the
      // ring shrinks to a point, and one triangle of each pair has no area.
      uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      for (uint32_t i : {a, c, b, b, c, d}) mesh.indices.push_back(i);
    }
  mesh.ComputeBounds();
  return mesh;
}

// A hemisphere's rings from the bottom up, its equator at `centreY`; `up` for the top cap.
void CapRings(std::vector<Ring>& rings, float radius, float centreY, bool up) {
  for (int i = 0; i <= kCapRings; ++i) {
    // For the bottom cap i = 0 gives t = 1, the pole at centreY - radius, and i = 6 the equator;
    // the top cap runs from equator to pole. Revolve relies on this rising order for its winding.
    float t = static_cast<float>(up ? i : kCapRings - i) / kCapRings;  // 0 at the equator
    float angle = t * kPi * 0.5f;
    float ny = std::sin(angle) * (up ? 1.0f : -1.0f), nr = std::cos(angle);
    // (nr, ny) has length 1, so it serves both as the normal and, times the radius, as the
    // position.
    rings.push_back({centreY + ny * radius, nr * radius, nr, ny});
  }
}

}  // namespace

void Mesh::ComputeBounds() {
  bounds = {};
  for (const Vertex& v : vertices) bounds.Add(v.position);
}

// Adds a transformed copy of `other` to this mesh. The cofactors are the inverse transpose times
// the determinant; that factor's size drops out when the normal is normalized, so there is no
// division by a determinant that may be zero.
void Mesh::Append(const Mesh& other, const Mat4& matrix) {
  // Normals go through the inverse transpose of the matrix's 3 x 3 part (its cofactors).
  auto a = [&](int r, int c) { return matrix.At(r, c); };
  float cof[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Stepping the indices in a cycle builds the cofactor's sign in: r = 0, c = 1 gives a(1,2) *
      // a(2,0) - a(1,0) * a(2,2).
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vec3 n{cof[0][0] * v.normal.x + cof[0][1] * v.normal.y + cof[0][2] * v.normal.z,
           cof[1][0] * v.normal.x + cof[1][1] * v.normal.y + cof[1][2] * v.normal.z,
           cof[2][0] * v.normal.x + cof[2][1] * v.normal.y + cof[2][2] * v.normal.z};
    Vertex moved = v;
    moved.position = matrix.TransformPoint(v.position);
    moved.normal = n.Normalized();
    vertices.push_back(moved);
    Vec3 p = moved.position;
    // Bounds only grow here, so they must already cover the vertices the mesh had before the call.
    bounds.Add(p);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

// Faces share no vertices, because each corner needs its face's own normal and rim coordinates: 24
// vertices and 36 indices.
Mesh BoxMesh(Vec3 size, Surface s) {
  Vec3 h = size * 0.5f;
  Mesh m;
  Quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1}, s, true);  // front
  Quad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1}, s, true);       // back
  Quad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0}, s, true);  // left
  Quad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0}, s, true);       // right
  Quad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0}, s, true);       // top
  Quad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0}, s, true);  // bottom
  m.ComputeBounds();
  return m;
}

Mesh SphereMesh(float radius) {
  std::vector<Ring> rings;
  CapRings(rings, radius, 0, false);
  rings.pop_back();  // the equator once
  CapRings(rings, radius, 0, true);
  return Revolve(rings);
}

Mesh CapsuleMesh(float radius, float height) {
  // Radius 0.5 and height 2 give 0.5, so the poles lie at -1 and 1. A height below twice the
  // radius gives 0, and the shape is a sphere of that radius, taller than asked.
  float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  std::vector<Ring> rings;
  CapRings(rings, radius, -half, false);
  // Both equators stay in the list: the strip between them is the straight wall.
  CapRings(rings, radius, half, true);
  return Revolve(rings);
}

Mesh QuadMesh() {
  Mesh m;
  Quad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  m.ComputeBounds();
  return m;
}

// `make` runs only on a miss. Remove leaves the key behind, so a found id must also still be in
// the table; otherwise the mesh is built again under a new id.
MeshId MeshTable::Shape(const std::string& key, const std::function<Mesh()>& make) {
  if (auto it = shapes_.find(key); it != shapes_.end() && meshes_.count(it->second)) return it->second;
  MeshId id = Add(make());
  shapes_[key] = id;
  return id;
}

MeshId MeshTable::Box() {
  return Shape("box", [] { return BoxMesh(Vec3::One()); });
}

MeshId MeshTable::Named(const std::string& key, const std::function<Mesh()>& make) {
  // The prefix keeps a caller's key such as "box" apart from the built-in shapes.
  return Shape("named " + key, [&] {
    Mesh mesh = make();
    // Bounds the maker has set are kept; only empty ones are computed.
    if (mesh.bounds.Empty()) mesh.ComputeBounds();
    return mesh;
  });
}
MeshId MeshTable::Sphere() {
  return Shape("sphere", [] { return SphereMesh(0.5f); });
}
MeshId MeshTable::Quad() {
  return Shape("quad", [] { return QuadMesh(); });
}

MeshId MeshTable::Capsule(float radius, float height) {
  std::ostringstream key;
  key << "capsule " << radius << ' ' << height;
  return Shape(key.str(), [&] { return CapsuleMesh(radius, height); });
}

MeshId MeshTable::Add(Mesh mesh) {
  MeshId id = next_++;
  // One counter serves all meshes, so Replace gives the same id a new version, by which a holder
  // of an uploaded copy can tell that it is stale.
  meshes_[id] = {std::move(mesh), ++versions_};
  return id;
}

void MeshTable::Replace(MeshId id, Mesh mesh) {
  auto it = meshes_.find(id);
  if (it != meshes_.end()) it->second = {std::move(mesh), ++versions_};
}

void MeshTable::Remove(MeshId id) { meshes_.erase(id); }

// Null for an unknown id. The pointer leads into the table, so it must not be kept across a Remove
// of that id.
const Mesh* MeshTable::Get(MeshId id) const {
  auto it = meshes_.find(id);
  return it == meshes_.end() ? nullptr : &it->second.mesh;
}

uint64_t MeshTable::Version(MeshId id) const {
  auto it = meshes_.find(id);
  return it == meshes_.end() ? 0 : it->second.version;
}

}  // namespace render
