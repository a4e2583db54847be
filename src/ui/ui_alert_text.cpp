/*
 * Messages wait in a queue, and physics-step routines take the front one through fade-in, hold and
 * fade-out on the label. All instances work on the same fields, so two of them move an alert twice
 * as fast as one. ss keeps them alive: Queue sets it, FinishAlert clears it once nothing waits,
 * and an instance ends at the first step that finds it false.
 */
#include "ui/ui_alert_text.h"

#include <algorithm>

#include "core/main_manager.h"
#include "ui/sound_manager.h"

namespace {
constexpr float kStep = static_cast<float>(engine::World::kFixedDeltaTime);
constexpr const char* kRoutine = "AlertThread";
}  // namespace

void UI_AlertText::Awake() {
  // Bound at creation rather than on the first frame: callers queue messages as soon as the
  // scene exists, and a first-frame blanking would wipe a message already on the line.
  UL = gameObject().GetComponent<widgets::Label>();
  if (UL) UL->SetText(" ");
}

void UI_AlertText::addText(std::string s, float t) { Queue({std::move(s), t, false}); }

void UI_AlertText::addDontVisibleText(std::string s, float t) { Queue({std::move(s), t, true}); }

void UI_AlertText::addTextDonstart(std::string s, float t) {
  // Q holds only waiting messages, as the one on the line has been popped, so the refusal begins
  // at two waiting.
  if (Q.size() > 1) return;
  addText(std::move(s), t);
}

void UI_AlertText::DisAlret() {
  Q.clear();
  alertstart = false;
  if (UL) UL->SetAlpha(0);
  ss = false;
  StopRoutine(kRoutine);
}

void UI_AlertText::Queue(Entry e) {
  Q.push_back(std::move(e));
  ss = true;
  // One more instance per call: a burst of messages runs faster (see AlertStep).
  StartRoutine(kRoutine, AlertThread());
}

engine::Routine UI_AlertText::AlertThread() {
  while (AlertStep()) co_await engine::NextPhysicsStep();
}

bool UI_AlertText::AlertStep() {
  if (!ss) return false;
  // The label's alpha carries the fade-in from step to step, so changing it from elsewhere shifts
  // the fade.
  float opacity = UL ? UL->Alpha() : 0.0f;
  auto setOpacity = [&](float a) {
    opacity = a;
    if (UL) UL->SetAlpha(a);
  };
  if (!alertstart) {
    if (Q.empty()) return true;
    // Counted before the pop, so the message itself is included: one gives 1.1, five give 1.5, ten
    // or more give 2.
    boost = std::min(1.0f + 0.1f * static_cast<float>(Q.size()), 2.0f);
    Entry e = std::move(Q.front());
    Q.pop_front();
    alerttime = e.seconds;
    if (UL) UL->SetText(std::move(e.text));
    dont = e.dont;
    alertstart = true;
    view = false;
    setOpacity(0);
    if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) {
      if (AlretSound)
        sound->PlayAudio(sound->AlertSound, 1);
      else if (InfoSound)
        sound->PlayAudio(sound->Alert2Sound, 1);
    }
  } else if (view) {
    // With 3 seconds, opacity stays at 1 for the first two and follows alerttime down through the
    // last; boost and further instances shorten both.
    alerttime -= kStep * boost;
    setOpacity(std::min(alerttime, 1.0f));
    if (alerttime <= 0) FinishAlert();
  } else {
    setOpacity(opacity + 2 * kStep * boost);
    if (opacity >= 1) {
      if (!dont)
        view = true;
      else
        FinishAlert();  // a staying alert keeps its text at full opacity
    }
  }
  return true;
}

void UI_AlertText::FinishAlert() {
  alertstart = false;
  if (Q.empty()) ss = false;
}

const engine::MethodTable& UI_AlertText::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<UI_AlertText>()
                                               .Add("addText", &UI_AlertText::addText)
                                               .Add("addDontVisibleText", &UI_AlertText::addDontVisibleText)
                                               .Add("addTextDonstart", &UI_AlertText::addTextDonstart)
                                               .Add("DisAlret", &UI_AlertText::DisAlret);
  return table;
}
