#pragma once
// Button handlers that turn one window on or off.
#include "platform/engine.h"

class WindowOpen : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Window;
  void Open();
  const engine::MethodTable& Methods() const override;
};

class WindowClose : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Window;
  void Close();
  const engine::MethodTable& Methods() const override;
};
