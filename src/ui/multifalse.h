#pragma once
// Keeps the label on its own object on a single line each time the object is turned on.
#include "platform/engine.h"

class Multifalse : public engine::Component {
 public:
  void OnEnable() override;
};
