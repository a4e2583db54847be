#pragma once
// The countdown of the wait and ready phases: ticks once a second with a sound.
#include "platform/engine.h"
#include "platform/widgets.h"

class UI_CountText : public engine::Component {
 public:
  engine::Ref<widgets::Label> UL;
  int count = 0;            // seconds still to count
  bool countstart = false;  // the routine keeps ticking

  // t is an end time in network seconds; counts down when 2 to 99 seconds remain.
  void setCountTimestamp(int t);
  // Starts a countdown of t when none is left.
  void setCount(int t);
  // Makes the next tick the last one (blank label).
  void dontCount();
  // One tick.
  void pcount();

  // Takes the label of its own object and blanks it, at creation.
  void Awake() override;
  const engine::MethodTable& Methods() const override;

 private:
  void Restart();
  engine::Routine CountThread();
};
