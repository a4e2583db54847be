#pragma once
// An alert line: queued messages shown one at a time, each fading in, staying and fading out.
#include <deque>
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class UI_AlertText : public engine::Component {
 public:
  struct Entry {
    std::string text;
    float seconds = 0;
    bool dont = false;  // a staying alert: no timed fade-out
  };

  bool AlretSound = false;  // play the clip AlertSound when an alert starts
  bool InfoSound = false;   // else play Alert2Sound when an alert starts
  engine::Ref<widgets::Label> UL;
  std::deque<Entry> Q;
  bool alertstart = false;  // an alert is on the line
  bool dont = false;        // the current alert stays
  bool view = false;        // the current alert has faded in
  float alerttime = 2;      // seconds left of the current alert
  float boost = 1;          // speed factor of the current alert
  bool ss = false;          // the line's routines keep running

  // Queues a message for t seconds and starts one more instance of the line's routine.
  void addText(std::string s, float t);
  // Queues a message that fades in and then stays until the next alert of the line.
  void addDontVisibleText(std::string s, float t);
  // As addText, unless more than one entry is already waiting.
  void addTextDonstart(std::string s, float t);
  // Empties the queue, hides the line and stops every routine instance.
  void DisAlret();

  // Takes the label of its own object and blanks it, at creation so that a message queued
  // before the first frame is shown.
  void Awake() override;
  const engine::MethodTable& Methods() const override;

 private:
  void Queue(Entry e);
  // One step of the routine; false when the instance ends.
  bool AlertStep();
  void FinishAlert();
  engine::Routine AlertThread();
};
