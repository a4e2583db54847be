#pragma once
// The descriptor on the root of every decoration resource: where it sits on a skin.
#include "platform/engine.h"

// A decoration's attach point.
enum class DecoType { Head = 0, Spine = 1, Hip = 2, LHand = 3, RHand = 4 };

class Deco : public engine::Component {
 public:
  DecoType Type = DecoType::Head;
  engine::Vec3 Pos{0, 0, 0};    // local position on the attach point
  engine::Vec3 Rote{0, 0, 0};   // local rotation, degrees about x, y and z
  engine::Vec3 Scale{1, 1, 1};  // local scale
};

// Beside a Deco whose position and scale are authored in hundredths: on its first frame it
// scales the descriptor's Pos and Scale by 0.01 (Rote unchanged). A pose already applied
// from the descriptor stays as it is; later readers of the Deco get the scaled values.
class DecoFix : public engine::Component {
 public:
  void Start() override;
};
