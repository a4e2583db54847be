#pragma once
// Text shown in the world, above an avatar: what a 3D view draws. The text carries the
// widgets' inline markup; visibility is the object's active flag.
#include <string>

#include "platform/engine.h"

class NameText3D : public engine::Component {
 public:
  std::string text;
  engine::Vec3 colour = engine::Vec3::One();  // r, g, b from 0 to 1
  float characterSize = 0.1f;

  bool Shown() const { return gameObject().ActiveSelf(); }
  void Show(bool on) { gameObject().SetActive(on); }
};
