#pragma once
// How a part of a character look is drawn: a colour and a simple shape (the part's mesh
// renderer is made from it, see look_meshes.h).
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class LookPaint : public engine::Component {
 public:
  widgets::Color colour;
  std::string shape;  // "body", "box", "sphere", "cylinder", "cone", "ring", "star"
};
