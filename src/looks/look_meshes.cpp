#include "looks/look_meshes.h"

#include <cmath>

namespace {

using engine::Vec3;
using render::Mat4;
using render::Mesh;

void Add(Mesh& into, const Mesh& part, Vec3 at) { into.Append(part, Mat4::Translation(at)); }

}  // namespace

Mesh LegsMesh(const SkinBones& bones) {
  const Vec3 hip = bones[2];
  Mesh legs;
  const float legHeight = hip.y > 0.1f ? hip.y : 0.1f;
  for (float side : {-0.11f, 0.11f}) Add(legs, render::BoxMesh({0.15f, legHeight, 0.18f}), {side, legHeight * 0.5f, 0});
  legs.ComputeBounds();
  return legs;
}

std::vector<BodyPart> BodyParts(const SkinBones& bones) {
  const Vec3 head = bones[0], spine = bones[1], hip = bones[2];
  const float neck = head.y - 0.18f;
  const float torso = neck - hip.y > 0.1f ? neck - hip.y : 0.1f;
  std::vector<BodyPart> parts;
  auto part = [&](size_t bone, const char* name) -> Mesh& { return parts.emplace_back(BodyPart{bone, name, {}}).mesh; };
  Add(part(1, "Torso"), render::BoxMesh({0.46f, torso, 0.26f}), Vec3{0, hip.y + torso * 0.5f - spine.y, 0});
  Add(part(0, "Face"), render::SphereMesh(0.17f), Vec3::Zero());
  for (size_t hand = 3; hand < 5; ++hand) {
    Vec3 shoulder{bones[hand].x * 0.55f, neck - 0.05f, 0};
    Vec3 reach = bones[hand] - shoulder;
    Mesh& arm = part(hand, hand == 3 ? "LeftArm" : "RightArm");
    Add(arm, render::BoxMesh({0.1f + std::abs(reach.x), 0.1f + std::abs(reach.y), 0.1f}), (shoulder - bones[hand]) * 0.5f);
    Add(arm, render::SphereMesh(0.07f), Vec3::Zero());
  }
  for (BodyPart& p : parts) p.mesh.ComputeBounds();
  return parts;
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
