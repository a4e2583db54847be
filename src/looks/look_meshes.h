#pragma once
// The drawn form of a look's parts: mesh renderers from a part's paint (its colour and
// shape), sized for the unit scale the decorations are authored at.
#include <array>
#include <vector>

#include "looks/look_paint.h"
#include "platform/render.h"

// Head, Spine, Hip, LeftHand, RightHand, from the skin's root.
using SkinBones = std::array<engine::Vec3, 5>;

// One piece of a skin's body: a box or a ball (the renderer's shared shapes, so that every
// avatar's body is drawn by the same few calls), placed from a bone.
struct BodyPiece {
  const char* name = "";
  int bone = -1;  // index into SkinBones; -1: stands on the skin's root
  engine::Vec3 at;  // from the bone (or the root), in its space
  engine::Vec3 box;  // a box of this size, or
  float ball = 0;    // a ball of this radius
};
// Legs on the root; the torso on the spine, the head, and each arm and hand on its hand.
std::vector<BodyPiece> BodyPieces(const SkinBones& bones);

// Gives `o` a mesh renderer for a decoration's or badge's shape ("box", "sphere", "cylinder",
// "cone", "ring", "star"; an unknown shape is a small box), centred on the object, in the
// paint's colour.
render::MeshRenderer& DrawShape(engine::GameObject& o, const LookPaint& paint, const std::string& shape);
// Gives `o` a mesh renderer for a body piece in the paint's colour.
render::MeshRenderer& DrawPiece(engine::GameObject& o, const LookPaint& paint, const BodyPiece& piece);

