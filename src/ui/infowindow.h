#pragma once
// An information window whose text is set by its caller.
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class Infowindow : public engine::Component {
 public:
  engine::Ref<widgets::Label> label;
  void setWindow(std::string s);
  const engine::MethodTable& Methods() const override;
};
