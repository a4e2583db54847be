/*
 * Shows a number and, when it changes, enlarges the label and lets a routine shrink it back over
 * physics steps.
 */
#include "ui/limit_text.h"

#include <string>

namespace {
// One step's time is taken off the scale per step, so 1.65 returns to 1 in about 0.65 seconds.
constexpr float kStep = static_cast<float>(engine::World::kFixedDeltaTime);
constexpr engine::Vec3 kPulseScale{1.65f, 1.65f, 1};
}  // namespace

void LimitText::setText(int s) {
  if (!UL || !UL->gameObject().ActiveInHierarchy()) return;
  UL->SetText(std::to_string(s));
  // last starts at 0, so a first value of 0 is shown without a pulse.
  if (s == last) return;
  last = s;
  UL->gameObject().SetLocalScale(kPulseScale);
  // Two routines at once would shrink the label twice as fast.
  StopRoutine(shrink_);
  shrink_ = StartRoutine("thr", thr());
}

engine::Routine LimitText::thr() {
  bool f = true;  // still shrinking
  for (;;) {
    engine::GameObject* target = UL ? &UL->gameObject() : nullptr;
    if (!target) co_return;
    // The last subtraction may land just below 1, so the scale is set to exactly 1.
    if (!f) {
      target->SetLocalScale(engine::Vec3::One());
      co_return;
    }
    engine::Vec3 scale = target->LocalScale();
    if (scale.x > 1)
      target->SetLocalScale({scale.x - kStep, scale.y - kStep, 1});
    else
      f = false;
    co_await engine::NextPhysicsStep();
  }
}

const engine::MethodTable& LimitText::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<LimitText>().Add("setText", &LimitText::setText);
  return table;
}
