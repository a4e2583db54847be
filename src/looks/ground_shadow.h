#pragma once
// A soft round shadow under a character, on the floor below it: each frame it drops from the
// character's feet onto the stage's floor level beneath, shrinking and fading as the
// character rises above it. A lobby model (on the interface layer) has its shadow at its
// feet. Drawn only: it has no collider, queries no physics and moves nothing.
#include "platform/engine.h"

class GroundShadow : public engine::Component {
 public:
  static constexpr float kFloorSpacing = 3;      // the stage's floors: the base of floor i at 3 i
  static constexpr float kStandingSlack = 0.1f;  // feet this far below a floor still stand on it
  static constexpr float kReach = 3;             // how high above its floor the shadow fades out
  static constexpr float kDiameter = 1.0f;
  static constexpr float kDarkness = 0.6f;
  static constexpr float kLift = 0.02f;  // above the floor, so that the floor does not hide it

  engine::Ref<engine::GameObject> feet;  // the character's root

  void LateUpdate() override;
};

// Turns a character model, about the vertical, part of the way from its heading towards the
// side view's camera (which looks along +z), so that a character running sideways shows its
// face: three quarters of it rather than a profile. One heading away from the camera shows
// the face too, mirrored front to back; facing the camera, nothing turns.
class TurnToView : public engine::Component {
 public:
  static constexpr float kShare = 0.8f;  // how far a sideways heading leans towards the camera

  void Update() override;
};
