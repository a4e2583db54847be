#pragma once
// The drawn form of a look's parts: a mesh renderer from a part's paint (its colour and
// shape), sized for the unit scale the decorations are authored at.
#include <array>

#include "looks/look_paint.h"
#include "platform/render.h"

// Head, Spine, Hip, LeftHand, RightHand, from the skin's root.
using SkinBones = std::array<engine::Vec3, 5>;

// A skin's body on its rest bones: legs, torso, head and hands.
render::Mesh BodyMesh(const SkinBones& bones);
// The mesh of a decoration's or badge's shape ("box", "sphere", "cylinder", "cone", "ring",
// "star"), centred on its object; an unknown shape is a small box.
render::Mesh PartMesh(const std::string& shape);

// Gives `o` a mesh renderer drawing `mesh` in the paint's colour.
render::MeshRenderer& DrawPaint(engine::GameObject& o, const LookPaint& paint, render::Mesh mesh);
