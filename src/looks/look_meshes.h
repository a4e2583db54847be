#pragma once
// The drawn form of a look's parts: mesh renderers from a part's paint (its colour and
// shape). A skin's body is a set of pieces (head with its face, neck, torso, arms, hands,
// legs, shoes, hair), each one of the shared look meshes (look_shapes.h) scaled to the
// skin's proportions, so that every avatar's body is drawn by the same few calls.
#include <array>
#include <string>
#include <vector>

#include "looks/look_paint.h"
#include "platform/render.h"

// Head, Spine, Hip, LeftHand, RightHand, from the skin's root.
using SkinBones = std::array<engine::Vec3, 5>;

// What a skin's body is made of beyond its bones.
struct SkinBuild {
  SkinBones bones;
  bool zombie = false;
  widgets::Color tone, shirt, legs, shoes, hair;  // skin, clothes, shoes, hair
  int hairStyle = 0;                              // 0: none; 1 short, 2 long, 3 spiky, 4 a bun, 5 tufts
  float build = 1;                                // how broad the body is
  float head = 1;                                 // the head's size
};

// One piece of a skin's body, placed from a bone.
struct BodyPiece {
  const char* name = "";
  int bone = -1;      // index into SkinBones; -1: stands on the skin's root
  engine::Vec3 at;    // from the bone (or the root), in its space
  engine::Quat turn;  // in the bone's space
  engine::Vec3 size;  // the scale of its mesh
  std::string mesh;   // a look mesh (look_shapes.h)
  widgets::Color colour;
};
// Legs and shoes on the root; the torso on the spine; the head, its neck and hair on the
// head; each arm and hand on its hand.
std::vector<BodyPiece> BodyPieces(const SkinBuild& skin);

// Gives `o` a mesh renderer for a decoration's or badge's shape (see DecoShapeMesh), centred
// on the object, in the paint's colour.
render::MeshRenderer& DrawShape(engine::GameObject& o, const LookPaint& paint, const std::string& shape);
// Gives `o` a mesh renderer for a body piece in the paint's colour.
render::MeshRenderer& DrawPiece(engine::GameObject& o, const LookPaint& paint, const BodyPiece& piece);
