#pragma once
// The progress widget of a running heal: a shrinking fill with the seconds left. When the
// time is up it calls the heal's end on the local controls, which applies the heal and hides
// the widget. Hiding the widget first (the match reset does) ends the heal without its effect.
#include "platform/engine.h"
#include "platform/widgets.h"

class UI_ActionCounter : public engine::Component {
 public:
  bool start = false;                     // the action is running
  float OnTime = 0;                       // the action's full length in seconds
  float time = 0;                         // seconds left
  engine::Ref<widgets::Label> Counttext;  // seconds left, rounded up
  engine::Ref<widgets::Sprite> texture;   // fill: the fraction of time left

  // Start the heal (ControllManager::HealEnd at the end) or the strong heal (Heal2End).
  void SetActionHeal(float t);
  void SetActionHeal2(float t);
  // Stops the count without calling any end.
  void ActiveStop();

 private:
  using EndCall = void (*)();
  void Begin(float t, const char* routine, EndCall end);
  // One step per physics step; the end call comes on the step after the time ran out.
  engine::Routine Count(EndCall end);
  void Show();
};
