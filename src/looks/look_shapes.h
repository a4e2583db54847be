#pragma once
// The meshes of the character looks, made from round shapes: heads with faces, torsos,
// limbs, shoes, hair and the decorations. Each is a unit shape shared by every avatar (the
// pieces scale it), so that twenty avatars take no more draw calls than one. Their vertices
// take the piece's colour, except details that keep their own (eyes, mouths, lenses).
#include <memory>
#include <string>

#include "platform/render.h"

// A shared look mesh by name: "head", "zombie head", "torso", "zombie torso", "limb",
// "shoe", "hand", "hair 1" to "hair 5", "shadow", and the decoration shapes (see
// DecoShapeMesh). Null for a name it does not know.
std::shared_ptr<const render::Mesh> LookMesh(const std::string& name);

// The decoration shapes: "hat", "cap", "glasses", "crown", "horns", "bag", "wings",
// "pouch", "bat", "shield", "box", "sphere", "cylinder", "cone", "ring", "star". An unknown
// shape: a small box.
std::shared_ptr<const render::Mesh> DecoShapeMesh(const std::string& shape);
