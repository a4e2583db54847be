/*
 * Builds the look meshes in code by joining balls, rods, beads and cubes. Put is the shared step:
 * it paints a part in one colour and tint, places it and appends it to the mesh under
 * construction. Makers ties a name to its building function; LookMesh runs that function on the
 * first request and afterwards hands out the stored result. DecoShapeMesh goes through LookMesh
 * too and replaces an unknown name with a small box.
 */
#include "looks/look_shapes.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace {

using engine::Quat;
using engine::Vec3;
using render::Color;
using render::Mat4;
using render::Mesh;

constexpr Color kWhite{1, 1, 1, 1};
// The two ends of a vertex's tint: at 1 it takes the piece's colour, at 0 it keeps its own, so
// pupils and belts stay the same on a recoloured skin.
constexpr float kTinted = 1, kOwnColour = 0;

Color Shade(float k) { return {k, k, k, 1}; }

// A ball of diameter 1, a rod of diameter 1 and length 1 (rounded ends), a unit cube.
Mesh Ball() { return render::SphereMesh(0.5f); }

// A coarse ball of diameter 1 for the small details (eyes, ears, gems): a few pixels on the
// screen need no more, and every avatar's vertices are shaded each frame.
Mesh Bead() {
  constexpr int kAround = 8, kRings = 5;
  Mesh m;
  // Both loops include their last step. The extra column repeats the first one at the seam, so a
  // ring holds 9 vertices and the ball (5 + 1) * 9 = 54.
  for (int r = 0; r <= kRings; ++r) {
    float polar = 3.14159265f * static_cast<float>(r) / kRings;
    for (int a = 0; a <= kAround; ++a) {
      float turn = 6.2831853f * static_cast<float>(a) / kAround;
      Vec3 n{std::sin(polar) * std::cos(turn), -std::cos(polar), std::sin(polar) * std::sin(turn)};
      m.vertices.push_back({n * 0.5f, n, kWhite});
    }
  }
  for (uint32_t r = 0; r < kRings; ++r)
    for (uint32_t a = 0; a < kAround; ++a) {
      // i is a vertex and j the one above it in the next ring, 9 further on. For r = 1, a = 2: i =
      // 11 and j = 20, giving the triangles 11, 20, 12 and 12, 20, 21.
      uint32_t i = r * (kAround + 1) + a, j = i + kAround + 1;
      for (uint32_t k : {i, j, i + 1, i + 1, j, j + 1}) m.indices.push_back(k);
    }
  m.ComputeBounds();
  return m;
}
Mesh Rod() {
  Mesh rod;
  // The capsule is built long and squashed to length 1, which flattens its round ends. They come
  // out round again when the rod is scaled to about four times its width, such as 0.1 wide and 0.4
  // long.
  rod.Append(render::CapsuleMesh(0.5f, 4), Mat4::Scale({1, 0.25f, 1}));
  return rod;
}
Mesh Cube() { return render::BoxMesh(Vec3::One()); }

// Adds a part, placed and sized, in a colour that the piece's colour tints or not.
void Put(Mesh& into, Mesh part, Vec3 at, Vec3 size, Color colour, float tint, Quat turn = Quat::Identity()) {
  // Overwrites whatever colours the part came with, so a part has to be of one colour. The part is
  // a copy, and the caller's mesh stays as it was.
  for (render::Vertex& v : part.vertices) {
    v.color = colour;
    v.tint = tint;
  }
  into.Append(part, Mat4::Trs(at, turn, size));
}

// Heads face +z, the way the skin faces; a diameter of 1.
Mesh SurvivorHead() {
  Mesh m;
  Put(m, Ball(), {}, Vec3::One(), kWhite, kTinted);
  for (float s : {-1.0f, 1.0f}) {
    Put(m, Bead(), {s * 0.47f, 0, 0}, {0.12f, 0.2f, 0.16f}, Shade(0.93f), kTinted);                         // ear
    Put(m, Bead(), {s * 0.17f, 0.06f, 0.44f}, {0.2f, 0.24f, 0.12f}, kWhite, kOwnColour);                    // eye
    // Details are stacked by depth: the eye's front is at 0.44 + 0.06 = 0.50 and the pupil's at
    // 0.49 + 0.03 = 0.52, so the pupil shows. Moved back by more than 0.02, it would sink into the
    // eye.
    Put(m, Bead(), {s * 0.17f, 0.05f, 0.49f}, {0.1f, 0.13f, 0.06f}, {0.08f, 0.06f, 0.05f, 1}, kOwnColour);  // pupil
    Put(m, Bead(), {s * 0.17f, 0.21f, 0.43f}, {0.18f, 0.04f, 0.06f}, {0.22f, 0.15f, 0.1f, 1}, kOwnColour);  // brow
  }
  Put(m, Bead(), {0, -0.05f, 0.49f}, {0.1f, 0.12f, 0.1f}, Shade(0.9f), kTinted);                  // nose
  Put(m, Bead(), {0, -0.22f, 0.44f}, {0.2f, 0.05f, 0.08f}, {0.5f, 0.12f, 0.12f, 1}, kOwnColour);  // mouth
  return m;
}

// Sunken sockets with a yellow glow (one eye bigger), a torn mouth with teeth, a scar.
Mesh ZombieHead() {
  Mesh m;
  Put(m, Ball(), {}, Vec3::One(), kWhite, kTinted);
  Put(m, Bead(), {0.47f, 0, 0}, {0.12f, 0.2f, 0.16f}, Shade(0.85f), kTinted);  // one ear left
  for (float s : {-1.0f, 1.0f}) {
    Put(m, Bead(), {s * 0.17f, 0.05f, 0.43f}, {0.24f, 0.22f, 0.1f}, {0.1f, 0.08f, 0.06f, 1}, kOwnColour);
    float glow = s < 0 ? 0.12f : 0.08f;
    Put(m, Bead(), {s * 0.17f, 0.05f, 0.47f}, {glow, glow, 0.05f}, {1, 0.85f, 0.2f, 1}, kOwnColour);
  }
  Put(m, Bead(), {0.03f, -0.22f, 0.44f}, {0.3f, 0.12f, 0.1f}, {0.2f, 0.02f, 0.02f, 1}, kOwnColour);
  // Three teeth centred on the mouth's x of 0.03, so at -0.04, 0.03 and 0.10; being 0.045 wide,
  // they leave gaps of 0.025.
  for (int i = -1; i <= 1; ++i)
    Put(m, Cube(), {0.03f + static_cast<float>(i) * 0.07f, -0.18f, 0.48f}, {0.045f, 0.05f, 0.02f},
        {0.9f, 0.88f, 0.7f, 1}, kOwnColour);
  Put(m, Cube(), {-0.12f, 0.3f, 0.4f}, {0.3f, 0.03f, 0.03f}, {0.35f, 0.05f, 0.05f, 1}, kOwnColour,
      Quat::Euler(0, 0, -20));
  return m;
}

// A torso of width, height and depth 1, with a belt and a collar.
Mesh SurvivorTorso() {
  Mesh m;
  Put(m, Rod(), {}, Vec3::One(), kWhite, kTinted);
  Put(m, Ball(), {0, -0.36f, 0}, {1.04f, 0.09f, 1.04f}, {0.25f, 0.17f, 0.1f, 1}, kOwnColour);
  Put(m, Ball(), {0, 0.44f, 0}, {0.6f, 0.1f, 0.6f}, Shade(0.82f), kTinted);
  return m;
}

// Torn and stained clothes: a deterministic scatter of darker patches and dried blood.
Mesh ZombieTorso() {
  Mesh m;
  Put(m, Rod(), {}, Vec3::One(), kWhite, kTinted);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    // The index is hashed rather than a random number drawn, so the pattern is the same in each
    // run. The product may wrap at 32 bits, which is well defined for unsigned numbers. Index 0
    // hashes to 0 and becomes a blood vertex.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    h ^= h >> 13;
    if (h % 7 == 0) {
      m.vertices[i].color = {0.38f, 0.07f, 0.05f, 1};
      m.vertices[i].tint = kOwnColour;
    } else if (h % 5 == 1) {
      // The tint stays at 1 here, so the patch is a darker tone of the clothes' colour, unlike the
      // blood above.
      m.vertices[i].color = Shade(0.5f);
    }
  }
  return m;
}

Mesh Hand() {
  Mesh m;
  Put(m, Ball(), {}, Vec3::One(), kWhite, kTinted);
  Put(m, Bead(), {0.3f, 0.15f, 0.25f}, {0.4f, 0.5f, 0.4f}, kWhite, kTinted);  // thumb
  return m;
}

Mesh Shoe() {
  Mesh m;
  Put(m, Ball(), {0, 0.05f, 0.1f}, {1, 0.8f, 1.3f}, kWhite, kTinted);
  // The sole's underside is at -0.3 - 0.075 = -0.375, below the upper's -0.35, so the shoe stands
  // on the flat box.
  Put(m, Cube(), {0, -0.3f, 0.1f}, {1.02f, 0.15f, 1.3f}, {0.13f, 0.11f, 0.1f, 1}, kOwnColour);
  return m;
}

// Hair in the head's space (diameter 1): a cap leaving the face free, and what a style adds.
void HairCap(Mesh& m, float size = 1) {
  // The front ends at -0.05 + 0.5 = 0.45, behind the face's 0.5, while the top reaches 0.12 + 0.4
  // = 0.52 and covers the scalp. The size factor leaves the offset alone: at 0.98 the top is still
  // at 0.512.
  Put(m, Ball(), {0, 0.12f, -0.05f}, Vec3{1.07f, 0.8f, 1.0f} * size, kWhite, kTinted);
}

// Styles 1 to 4 have their own case; 5 and any other number end in the default.
Mesh Hair(int style) {
  Mesh m;
  switch (style) {
    case 1:
      HairCap(m);
      break;  // short
    case 2:   // long, down the back
      HairCap(m);
      Put(m, Ball(), {0, -0.15f, -0.22f}, {1.02f, 0.95f, 0.7f}, kWhite, kTinted);
      break;
    case 3:  // spiky
      HairCap(m, 0.98f);
      for (int i = 0; i < 5; ++i) {
        // The angles -40, -20, 0, 20 and 40 make a row over the crown. The same turn both moves
        // the spike and tilts it, so it points straight out of the head.
        float a = -40.0f + static_cast<float>(i) * 20;
        Put(m, Bead(), Quat::Euler(a, 0, 0) * Vec3{0, 0.5f, 0}, {0.16f, 0.4f, 0.16f}, kWhite, kTinted,
            Quat::Euler(a, 0, 0));
      }
      break;
    case 4:  // a bun
      HairCap(m);
      Put(m, Ball(), {0, 0.42f, -0.3f}, Vec3::One() * 0.38f, kWhite, kTinted);
      break;
    default: {  // tufts left on a zombie's scalp
      const Vec3 tufts[] = {{-0.2f, 0.42f, 0.05f}, {0.15f, 0.45f, -0.1f}, {0.3f, 0.3f, -0.25f}, {-0.1f, 0.35f, -0.35f}};
      for (Vec3 at : tufts) Put(m, Bead(), at, {0.28f, 0.16f, 0.28f}, kWhite, kTinted);
    }
  }
  return m;
}

// A soft round shadow: opaque in the middle, fading to nothing at its rim (diameter 1, flat).
Mesh Shadow() {
  Mesh m;
  constexpr int kSegments = 24;
  // Most of the fade lies in the outer band: alpha drops from 1 to 0.9 by radius 0.3, and from
  // there to 0 at 0.5.
  const float radii[] = {0, 0.3f, 0.5f};
  const float alphas[] = {1, 0.9f, 0};
  for (int ring = 0; ring < 3; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      float a = 6.2831853f * static_cast<float>(s) / kSegments;
      // Put is not used here, as it would give the whole part one colour, and the fade needs an
      // alpha for each ring. The innermost ring is 24 vertices on one point, which lets one index
      // formula serve both bands.
      m.vertices.push_back(
          {{std::cos(a) * radii[ring], 0, std::sin(a) * radii[ring]}, {0, 1, 0}, {1, 1, 1, alphas[ring]}});
    }
  for (uint32_t ring = 0; ring < 2; ++ring)
    for (uint32_t s = 0; s < kSegments; ++s) {
      // The remainder joins the last segment to the first: for s = 23 in ring 0, b is 0 and not
      // 24, which would be a vertex of the next ring.
      uint32_t a = ring * kSegments + s, b = ring * kSegments + (s + 1) % kSegments;
      uint32_t c = a + kSegments, d = b + kSegments;
      for (uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
    }
  m.ComputeBounds();
  return m;
}

// ---- decorations, in metres on their attach point -------------------------------------------

Mesh TopHat() {
  Mesh m;
  Put(m, Ball(), {}, {0.5f, 0.04f, 0.5f}, kWhite, kTinted);
  Put(m, Rod(), {0, 0.14f, 0}, {0.3f, 0.28f, 0.3f}, kWhite, kTinted);
  Put(m, Ball(), {0, 0.05f, 0}, {0.31f, 0.05f, 0.31f}, {0.6f, 0.1f, 0.1f, 1}, kOwnColour);
  return m;
}

Mesh Cap() {
  Mesh m;
  Put(m, Ball(), {}, {0.4f, 0.26f, 0.4f}, kWhite, kTinted);
  Put(m, Ball(), {0, -0.04f, 0.2f}, {0.3f, 0.04f, 0.25f}, Shade(0.8f), kTinted);
  return m;
}

Mesh Glasses() {
  Mesh m;
  for (float s : {-1.0f, 1.0f}) {
    Put(m, Bead(), {s * 0.085f, 0, 0}, {0.16f, 0.14f, 0.02f}, kWhite, kTinted);                          // rim
    Put(m, Bead(), {s * 0.085f, 0, 0.006f}, {0.13f, 0.11f, 0.02f}, {0.1f, 0.14f, 0.2f, 1}, kOwnColour);  // lens
    Put(m, Cube(), {s * 0.165f, 0, -0.1f}, {0.02f, 0.02f, 0.2f}, kWhite, kTinted);                       // arm
  }
  Put(m, Cube(), {}, {0.05f, 0.02f, 0.02f}, kWhite, kTinted);
  return m;
}

Mesh Crown() {
  Mesh m;
  Put(m, Rod(), {}, {0.3f, 0.08f, 0.3f}, kWhite, kTinted);
  for (int i = 0; i < 6; ++i) {
    Quat around = Quat::Euler(0, static_cast<float>(i) * 60, 0);
    Put(m, Bead(), around * Vec3{0, 0.07f, 0.14f}, {0.06f, 0.12f, 0.06f}, kWhite, kTinted);
    Put(m, Bead(), around * Vec3{0, 0, 0.15f}, Vec3::One() * 0.04f, {0.8f, 0.1f, 0.15f, 1}, kOwnColour);
  }
  return m;
}

Mesh Horns() {
  Mesh m;
  for (float s : {-1.0f, 1.0f}) {
    Put(m, Rod(), {s * 0.12f, 0.06f, 0}, {0.07f, 0.22f, 0.07f}, kWhite, kTinted, Quat::Euler(0, 0, -s * 25));
    // Caps the leaning rod's upper end: 0.12 + 0.11 * sin 25 = 0.17 and 0.06 + 0.11 * cos 25 =
    // 0.16. A new length or angle needs a new place here.
    Put(m, Bead(), {s * 0.17f, 0.16f, 0}, Vec3::One() * 0.05f, Shade(0.8f), kTinted);
  }
  return m;
}

Mesh Backpack() {
  Mesh m;
  Put(m, Cube(), {}, {0.3f, 0.34f, 0.14f}, kWhite, kTinted);
  Put(m, Cube(), {0, 0.13f, -0.005f}, {0.31f, 0.1f, 0.15f}, Shade(0.8f), kTinted);
  Put(m, Cube(), {0, -0.07f, -0.08f}, {0.2f, 0.12f, 0.04f}, Shade(0.85f), kTinted);
  return m;
}

Mesh Wings() {
  Mesh m;
  for (float s : {-1.0f, 1.0f}) {
    // The sign of s turns the two wings opposite ways, so both outer ends rise.
    Put(m, Ball(), {s * 0.28f, 0.1f, 0}, {0.5f, 0.3f, 0.04f}, kWhite, kTinted, Quat::Euler(0, 0, s * 20));
    Put(m, Ball(), {s * 0.3f, 0.02f, -0.01f}, {0.4f, 0.2f, 0.04f}, Shade(0.85f), kTinted, Quat::Euler(0, 0, s * 10));
  }
  return m;
}

Mesh Pouch() {
  Mesh m;
  Put(m, Cube(), {}, {0.16f, 0.14f, 0.08f}, kWhite, kTinted);
  Put(m, Cube(), {0, 0.05f, 0.005f}, {0.17f, 0.05f, 0.085f}, Shade(0.75f), kTinted);
  return m;
}

Mesh Bat() {
  Mesh m;
  // The origin is near the lower end, with the rod running from y = -0.025 to 0.525.
  Put(m, Rod(), {0, 0.25f, 0}, {0.07f, 0.55f, 0.07f}, kWhite, kTinted);
  Put(m, Rod(), {0, 0.02f, 0}, {0.05f, 0.12f, 0.05f}, {0.15f, 0.12f, 0.1f, 1}, kOwnColour);  // grip
  return m;
}

Mesh Shield() {
  Mesh m;
  Put(m, Bead(), {0, 0, 0.06f}, {0.35f, 0.4f, 0.06f}, kWhite, kTinted);
  Put(m, Bead(), {0, 0, 0.09f}, Vec3::One() * 0.1f, {0.7f, 0.7f, 0.75f, 1}, kOwnColour);
  return m;
}

// The grade badges' star: two squares turned against each other, eight points.
Mesh Star() {
  Mesh m;
  for (float turn : {0.0f, 45.0f}) Put(m, Cube(), {}, {0.15f, 0.15f, 0.04f}, kWhite, kTinted, Quat::Euler(0, 0, turn));
  Put(m, Bead(), {0, 0, 0.02f}, Vec3::One() * 0.07f, Shade(1.2f), kTinted);
  return m;
}

Mesh Scaled(Mesh (*make)(), Vec3 size) {
  Mesh m;
  // Fixes a size in metres for a unit shape. Put repaints it in one tinted white, so make has to
  // build a plain shape: a head would lose the colours of its eyes and mouth.
  Put(m, make(), {}, size, kWhite, kTinted);
  return m;
}

const std::map<std::string, std::function<Mesh()>>& Makers() {
  static const std::map<std::string, std::function<Mesh()>> makers = {
      {"head", SurvivorHead},
      {"zombie head", ZombieHead},
      {"torso", SurvivorTorso},
      {"zombie torso", ZombieTorso},
      {"limb", Rod},
      {"hand", Hand},
      {"shoe", Shoe},
      {"shadow", Shadow},
      {"hair 1", [] { return Hair(1); }},
      {"hair 2", [] { return Hair(2); }},
      {"hair 3", [] { return Hair(3); }},
      {"hair 4", [] { return Hair(4); }},
      {"hair 5", [] { return Hair(5); }},
      {"hat", TopHat},
      {"cap", Cap},
      {"glasses", Glasses},
      {"crown", Crown},
      {"horns", Horns},
      {"bag", Backpack},
      {"wings", Wings},
      {"pouch", Pouch},
      {"bat", Bat},
      {"shield", Shield},
      {"star", Star},
      {"box", [] { return Scaled(Cube, Vec3::One() * 0.22f); }},
      {"sphere", [] { return Scaled(Ball, Vec3::One() * 0.24f); }},
      {"cylinder",
       [] {
         return Scaled(Rod, {0.12f, 0.32f, 0.12f});
       }},
      {"cone",
       [] {
         return Scaled(Rod, {0.18f, 0.26f, 0.18f});
       }},
      {"ring",
       [] {
         return Scaled(Ball, {0.26f, 0.05f, 0.26f});
       }},
      {"small box", [] { return Scaled(Cube, Vec3::One() * 0.1f); }},
  };
  return makers;
}

}  // namespace

std::shared_ptr<const render::Mesh> LookMesh(const std::string& name) {
  // Made once per process: the meshes never change, and every world shares them.
  static std::map<std::string, std::shared_ptr<const render::Mesh>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto maker = Makers().find(name);
  // An unknown name is not stored, so the map of made meshes holds no null entries.
  if (maker == Makers().end()) return nullptr;
  Mesh mesh = maker->second();
  mesh.ComputeBounds();
  return made[name] = std::make_shared<const render::Mesh>(std::move(mesh));
}

std::shared_ptr<const render::Mesh> DecoShapeMesh(const std::string& shape) {
  // Any name LookMesh knows is accepted, "head" included. "small box" has to stay in Makers, or an
  // unknown shape would give null.
  if (auto mesh = LookMesh(shape)) return mesh;
  return LookMesh("small box");
}
