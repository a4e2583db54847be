#pragma once
// The lobby's secret-mode switch: in secret mode a survivor's name tag is hidden from the
// others during a round, for 20 gold a round (charged when the round starts). Each change
// explains the mode in a dialog.
#include "platform/engine.h"
#include "platform/widgets.h"

class SecretToggle : public engine::Component {
 public:
  engine::Ref<widgets::Toggle> toggle;
  bool f = false;  // the toggle's first change event has been seen

  // The toggle's change handler. The first change (the player's first tap) only arms it.
  void OnToggles();
};
