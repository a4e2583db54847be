#include "looks/look_meshes.h"

#include <cmath>

namespace {

using engine::Vec3;
using render::Mat4;
using render::Mesh;

void Add(Mesh& into, const Mesh& part, Vec3 at) { into.Append(part, Mat4::Translation(at)); }

}  // namespace

Mesh BodyMesh(const SkinBones& bones) {
  const Vec3 head = bones[0], spine = bones[1], hip = bones[2];
  Mesh body;
  const float legHeight = hip.y > 0.1f ? hip.y : 0.1f;
  for (float side : {-0.11f, 0.11f}) Add(body, render::BoxMesh({0.15f, legHeight, 0.18f}), {side, legHeight * 0.5f, 0});
  const float neck = head.y - 0.18f;
  const float torso = neck - hip.y > 0.1f ? neck - hip.y : 0.1f;
  Add(body, render::BoxMesh({0.46f, torso, 0.26f}), {spine.x, hip.y + torso * 0.5f, spine.z});
  Add(body, render::SphereMesh(0.17f), head);
  for (size_t hand = 3; hand < 5; ++hand) {
    Vec3 shoulder{bones[hand].x * 0.55f, neck - 0.05f, 0};
    Vec3 reach = bones[hand] - shoulder;
    Add(body, render::BoxMesh({0.1f + std::abs(reach.x), 0.1f + std::abs(reach.y), 0.1f}), (shoulder + bones[hand]) * 0.5f);
    Add(body, render::SphereMesh(0.07f), bones[hand]);
  }
  body.ComputeBounds();
  return body;
}

Mesh PartMesh(const std::string& shape) {
  if (shape == "box") return render::BoxMesh({0.22f, 0.22f, 0.22f});
  if (shape == "sphere") return render::SphereMesh(0.12f);
  if (shape == "cylinder") return render::CapsuleMesh(0.06f, 0.32f);
  if (shape == "cone") return render::CapsuleMesh(0.09f, 0.26f);
  if (shape == "ring") return render::BoxMesh({0.26f, 0.05f, 0.26f});
  if (shape == "star") return render::BoxMesh({0.2f, 0.2f, 0.04f});
  return render::BoxMesh({0.1f, 0.1f, 0.1f});
}

render::MeshRenderer& DrawPaint(engine::GameObject& o, const LookPaint& paint, Mesh mesh) {
  auto& look = o.AddComponent<render::MeshRenderer>();
  look.SetMesh(std::move(mesh));
  look.SetColor(paint.colour);
  return look;
}
