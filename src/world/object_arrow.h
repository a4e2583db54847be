#pragma once
// The arrow of a zombie pickup: it stands where it was made, points at a random survivor and
// shrinks away; when its survivor is gone it picks another, and with none left it goes.
#include "platform/engine.h"

class Object_Arrow : public engine::Component {
 public:
  static constexpr float kShrinkSpeed = 1.25f;  // scale units a second
  static constexpr float kGoneScale = 0.05f;

  engine::Ref<engine::GameObject> target;  // the survivor it points at
  engine::Vec3 v;                          // the scale it shrinks toward

  void FixedUpdate() override;

 private:
  void PickTarget();
};
