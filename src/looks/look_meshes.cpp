#include "looks/look_meshes.h"

#include <cmath>
#include <string>

namespace {

using engine::Vec3;

render::MeshRenderer& Painted(engine::GameObject& o, const LookPaint& paint) {
  auto& look = o.AddComponent<render::MeshRenderer>();
  look.SetColor(paint.colour);
  return look;
}

}  // namespace

std::vector<BodyPiece> BodyPieces(const SkinBones& bones) {
  const Vec3 head = bones[0], spine = bones[1], hip = bones[2];
  const float legHeight = hip.y > 0.1f ? hip.y : 0.1f;
  const float neck = head.y - 0.18f;
  const float torso = neck - hip.y > 0.1f ? neck - hip.y : 0.1f;
  std::vector<BodyPiece> pieces;
  pieces.push_back({"LeftLeg", -1, {-0.11f, legHeight * 0.5f, 0}, {0.15f, legHeight, 0.18f}, 0});
  pieces.push_back({"RightLeg", -1, {0.11f, legHeight * 0.5f, 0}, {0.15f, legHeight, 0.18f}, 0});
  pieces.push_back({"Torso", 1, {0, hip.y + torso * 0.5f - spine.y, 0}, {0.46f, torso, 0.26f}, 0});
  pieces.push_back({"Face", 0, {}, {}, 0.17f});
  for (int hand = 3; hand < 5; ++hand) {
    const Vec3 at = bones[static_cast<size_t>(hand)];
    const Vec3 shoulder{at.x * 0.55f, neck - 0.05f, 0};
    const Vec3 reach = at - shoulder;
    // The arm reaches from its hand to the shoulder at rest, and swings with the hand.
    pieces.push_back({hand == 3 ? "LeftArm" : "RightArm", hand, (shoulder - at) * 0.5f,
                      {0.1f + std::abs(reach.x), 0.1f + std::abs(reach.y), 0.1f}, 0});
    pieces.push_back({hand == 3 ? "LeftFist" : "RightFist", hand, {}, {}, 0.07f});
  }
  return pieces;
}

render::MeshRenderer& DrawShape(engine::GameObject& o, const LookPaint& paint, const std::string& shape) {
  render::MeshRenderer& look = Painted(o, paint);
  if (shape == "box") look.SetBox({0.22f, 0.22f, 0.22f});
  else if (shape == "sphere") look.SetSphere(0.12f);
  else if (shape == "cylinder") look.SetCapsule(0.06f, 0.32f);
  else if (shape == "cone") look.SetCapsule(0.09f, 0.26f);
  else if (shape == "ring") look.SetBox({0.26f, 0.05f, 0.26f});
  else if (shape == "star") look.SetBox({0.2f, 0.2f, 0.04f});
  else look.SetBox({0.1f, 0.1f, 0.1f});
  return look;
}

render::MeshRenderer& DrawPiece(engine::GameObject& o, const LookPaint& paint, const BodyPiece& piece) {
  render::MeshRenderer& look = Painted(o, paint);
  if (piece.ball > 0) look.SetSphere(piece.ball);
  else look.SetBox(piece.box);
  return look;
}
