/*
 * Turns a skin's proportions into a list of body pieces and gives objects the renderers that draw
 * them. BodyPieces only computes: each helper appends pieces whose positions are relative to their
 * bone, or to the root for the legs and shoes. The caller creates the objects and passes each
 * piece to DrawPiece. The head's base size, 0.38, is repeated in the head, torso and arm helpers,
 * so it must change in all three together.
 */
#include "looks/look_meshes.h"

#include <algorithm>
#include <cmath>

#include "looks/look_shapes.h"

namespace {

using engine::Quat;
using engine::Vec3;

render::MeshRenderer& Painted(engine::GameObject& o, const LookPaint& paint) {
  auto& look = o.AddComponent<render::MeshRenderer>();
  look.SetColor(paint.colour);
  return look;
}

// The turn that points a piece's length (its y) along `direction`.
Quat Along(Vec3 direction) {
  // The axis is perpendicular to both up and the direction, and the factor turns radians into
  // degrees. For (1, 0, 0) the axis is (0, 0, -1) and the turn 90 degrees. The clamp keeps
  // rounding from pushing the dot product outside the range of acos. Straight up or down leaves no
  // usable axis, and identity still lays the length on the same line.
  Vec3 d = direction.Normalized();
  Vec3 axis = Vec3::Cross(Vec3::Up(), d);
  float turn = std::acos(std::clamp(Vec3::Dot(Vec3::Up(), d), -1.0f, 1.0f)) * 57.2957795f;
  return axis.Length() < 1e-5f ? Quat::Identity() : Quat::AngleAxis(turn, axis.Normalized());
}

void AddLegs(const SkinBuild& skin, std::vector<BodyPiece>& pieces) {
  // The floor of 0.2 keeps the legs from vanishing when the hip bone is very low.
  const float hip = std::max(skin.bones[2].y, 0.2f);
  const float apart = 0.1f * skin.build;
  for (float side : {-1.0f, 1.0f}) {
    bool left = side < 0;
    // A zombie drags one leg a little behind it.
    Quat drag = skin.zombie && left ? Quat::Euler(-10, 0, 0) : Quat::Identity();
    pieces.push_back({left ? "LeftLeg" : "RightLeg",
                      -1,
                      {side * apart, hip * 0.5f + 0.06f, 0},
                      drag,
                      {0.15f * skin.build, hip, 0.16f * skin.build},
                      "limb",
                      skin.legs});
    pieces.push_back({left ? "LeftFoot" : "RightFoot",
                      -1,
                      {side * apart, 0.05f, 0.02f},
                      {},
                      {0.14f, 0.1f, 0.2f},
                      "shoe",
                      skin.shoes});
  }
}

void AddHead(const SkinBuild& skin, std::vector<BodyPiece>& pieces) {
  // The neck, face and hair all derive from this size. Hair takes the face's size and tilt as
  // well, so that the two stay together.
  const float size = 0.38f * skin.head;
  // A zombie's head hangs to one side.
  const Quat hang = skin.zombie ? Quat::Euler(12, 0, 10) : Quat::Identity();
  pieces.push_back({"Neck", 0, {0, -size * 0.5f - 0.03f, 0}, {}, {0.12f, 0.14f, 0.12f}, "limb", skin.tone});
  pieces.push_back(
      {"Face", 0, {}, hang, {size, size * 1.05f, size * 0.95f}, skin.zombie ? "zombie head" : "head", skin.tone});
  if (skin.hairStyle > 0)
    pieces.push_back(
        {"Hair", 0, {}, hang, {size, size * 1.05f, size * 0.95f}, "hair " + std::to_string(skin.hairStyle), skin.hair});
}

void AddTorso(const SkinBuild& skin, std::vector<BodyPiece>& pieces) {
  const Vec3 head = skin.bones[0], spine = skin.bones[1], hip = skin.bones[2];
  // Just under the head's lower edge. With the head at 1.6, the hip at 0.9 and a head size of 1,
  // the top is 1.35 and the height 0.55, which reaches 0.05 past both the hip and the top.
  const float top = head.y - 0.38f * skin.head * 0.5f - 0.06f;
  const float height = std::max(top - hip.y, 0.1f) + 0.1f;
  // A zombie stoops: its torso leans forward.
  const Quat stoop = skin.zombie ? Quat::Euler(14, 0, 0) : Quat::Identity();
  // The centre is worked out from the root, then spine.y is taken off because the piece is placed
  // from the spine bone.
  pieces.push_back({"Torso",
                    1,
                    {0, hip.y + height * 0.5f - 0.05f - spine.y, 0},
                    stoop,
                    {0.42f * skin.build, height, 0.25f * skin.build},
                    skin.zombie ? "zombie torso" : "torso",
                    skin.shirt});
}

void AddArms(const SkinBuild& skin, std::vector<BodyPiece>& pieces) {
  const float neck = skin.bones[0].y - 0.38f * skin.head * 0.5f - 0.05f;
  // Indexes 3 and 4 are the left and right hand in SkinBones.
  for (size_t hand = 3; hand < 5; ++hand) {
    const bool left = hand == 3;
    const Vec3 at = skin.bones[hand];
    // 0.21 is half the torso's width of 0.42, so the shoulder stays just outside the torso at any
    // build.
    const Vec3 shoulder{(left ? -1.0f : 1.0f) * (0.21f * skin.build + 0.02f), neck - 0.04f, 0};
    const Vec3 reach = shoulder - at;
    // The arm reaches from its hand to the shoulder at rest, and swings with the hand.
    pieces.push_back({left ? "LeftArm" : "RightArm",
                      static_cast<int>(hand),
                      reach * 0.5f,
                      Along(reach),
                      {0.11f, reach.Length() + 0.05f, 0.11f},
                      "limb",
                      skin.shirt});
    pieces.push_back(
        {left ? "LeftFist" : "RightFist", static_cast<int>(hand), {}, {}, Vec3::One() * 0.12f, "hand", skin.tone});
  }
}

}  // namespace

std::vector<BodyPiece> BodyPieces(const SkinBuild& skin) {
  std::vector<BodyPiece> pieces;
  AddLegs(skin, pieces);
  AddTorso(skin, pieces);
  AddHead(skin, pieces);
  AddArms(skin, pieces);
  return pieces;
}

render::MeshRenderer& DrawShape(engine::GameObject& o, const LookPaint& paint, const std::string& shape) {
  render::MeshRenderer& look = Painted(o, paint);
  look.SetSharedMesh("look " + shape, DecoShapeMesh(shape));
  return look;
}

// The size goes to the renderer with the mesh; the object's own scale is not touched.
render::MeshRenderer& DrawPiece(engine::GameObject& o, const LookPaint& paint, const BodyPiece& piece) {
  render::MeshRenderer& look = Painted(o, paint);
  look.SetSharedMesh("look " + piece.mesh, LookMesh(piece.mesh), piece.size);
  return look;
}
