/*
 * Runs a timed count as a routine that redraws the widget on each physics step and then makes one
 * end call. Both heals share the count and differ only in the routine's name and the end function
 * passed in. Starting a count stops the previous one first.
 */
#include "controls/ui_action_counter.h"

#include <cmath>
#include <string>

#include "controls/controll_manager.h"
#include "core/main_manager.h"

namespace {

void CallHealEnd() {
  // The controls are looked up when the count ends, so if they are gone by then nothing is called.
  if (ControllManager* controll = MainManager::Get(&MainManager::Controll)) controll->HealEnd();
}

void CallHeal2End() {
  if (ControllManager* controll = MainManager::Get(&MainManager::Controll)) controll->Heal2End();
}

}  // namespace

void UI_ActionCounter::SetActionHeal(float t) { Begin(t, "ActionHeal", &CallHealEnd); }

void UI_ActionCounter::SetActionHeal2(float t) { Begin(t, "ActionHeal2", &CallHeal2End); }

void UI_ActionCounter::ActiveStop() { StopAllRoutines(); }

void UI_ActionCounter::Begin(float t, const char* routine, EndCall end) {
  StopAllRoutines();  // one count at a time: two would end the heal twice
  OnTime = time = t;
  // The count loops only while this is set, so it must be set before the routine starts.
  start = true;
  StartRoutine(routine, Count(end));
}

engine::Routine UI_ActionCounter::Count(EndCall end) {
  const float h = static_cast<float>(engine::World::kFixedDeltaTime);
  while (start) {
    time -= h;
    Show();
    // The loop still waits one step after this, so the empty fill is set before the end call.
    if (time <= 0) start = false;
    co_await engine::NextPhysicsStep();
  }
  end();
}

void UI_ActionCounter::Show() {
  // A zero length gives an empty fill instead of a division by zero.
  if (texture) texture->SetFillAmount(OnTime > 0 ? time / OnTime : 0);
  // With 4.2 seconds left the label reads 5, and it reaches 0 only when the time is up.
  if (Counttext) Counttext->SetText(std::to_string(static_cast<int>(std::ceil(time))));
}
