#pragma once
// How the items look on the stage: a model per kind, told apart by shape and colour and
// readable from across the stage, with a glow behind it. The models hang under a child
// "Model" that a FloatingLook bobs and turns, so the item's own object (its trigger, the
// pick-up ray's target) stays where the game put it.
#include "platform/engine.h"

// Floor item `kind` (0 heal, 1 strong heal, 2 smoke bottle, 3 fire bottle).
void DrawFloorItem(engine::GameObject& root, int kind);
// What a zombie player sees in place of any floor item: a closed grey crate.
void DrawZombiePlaceholder(engine::GameObject& root);
// Zombie pickup `kind` (0 camera, 1 survivor arrow, 2 speed-up).
void DrawZombiePickup(engine::GameObject& root, int kind);
// The arrow above a zombie: a shaft and head along its forward (+z) axis.
void DrawSurvivorArrow(engine::GameObject& root);

// Where a drawn look reaches, in its root's space, over a whole turn and bob of its model:
// the farthest from the vertical axis through the root, and the lowest and highest points.
struct DrawnReach {
  float radius = 0, low = 0, high = 0;
};
DrawnReach MeasureDrawnLook(const engine::GameObject& root);

// Bobs its object up and down and turns it about the vertical axis, so that an item
// catches the eye.
class FloatingLook : public engine::Component {
 public:
  static constexpr float kBobHeight = 0.08f;
  static constexpr float kBobPerSecond = 2.5f;  // radians of the bob's phase
  static constexpr float kTurnPerSecond = 90;   // degrees

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 rest_;
  double startTime_ = 0;
};
