#pragma once
// The remover volume ("Player/Delete"): a short-lived trigger that removes every floor item
// (and zombie placeholder) it touches, on the layer "Item". Its DestroySec ends it.
#include "platform/physics.h"

class GetItemDelete : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
