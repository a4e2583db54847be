#pragma once
// The drawn form of a look's parts: a mesh renderer from a part's paint (its colour and
// shape), sized for the unit scale the decorations are authored at.
#include <array>
#include <vector>

#include "looks/look_paint.h"
#include "platform/render.h"

// Head, Spine, Hip, LeftHand, RightHand, from the skin's root.
using SkinBones = std::array<engine::Vec3, 5>;

// The part of a skin's body no bone moves: the legs, standing on the skin's root.
render::Mesh LegsMesh(const SkinBones& bones);

// A part of the body that moves with one bone: its mesh around the bone's rest position
// (the bone's own space, with the bone at the origin).
struct BodyPart {
  size_t bone = 0;  // index into SkinBones
  const char* name = "";
  render::Mesh mesh;
};
// The torso on the spine, the head, and each arm with its hand on that hand's bone.
std::vector<BodyPart> BodyParts(const SkinBones& bones);
// The mesh of a decoration's or badge's shape ("box", "sphere", "cylinder", "cone", "ring",
// "star"), centred on its object; an unknown shape is a small box.
render::Mesh PartMesh(const std::string& shape);

// Gives `o` a mesh renderer drawing `mesh` in the paint's colour.
render::MeshRenderer& DrawPaint(engine::GameObject& o, const LookPaint& paint, render::Mesh mesh);
