#pragma once
// A number label that pulses when its value changes (survivors and zombies left).
#include "platform/engine.h"
#include "platform/widgets.h"

class LimitText : public engine::Component {
 public:
  engine::Ref<widgets::Label> UL;  // set in the scene
  int last = 0;                    // the value of the last pulse

  // Shows s; a new value pulses the label to 1.65 and shrinks it back. Ignored while the
  // label's object is inactive.
  void setText(int s);

  const engine::MethodTable& Methods() const override;

 private:
  engine::Routine thr();
  engine::RoutineHandle shrink_;
};
