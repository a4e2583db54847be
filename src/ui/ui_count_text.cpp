/*
 * A one-second routine lowers count, writes it to the label and ends itself through countstart.
 * setCountTimestamp derives count from an end time and may replace a running countdown, while
 * setCount gives way to one that still has seconds left. Both stop the old routine before they
 * start a new one, since two would tick the same count.
 */
#include "ui/ui_count_text.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/main_manager.h"
#include "core/round_rules.h"
#include "platform/network.h"
#include "ui/sound_manager.h"

namespace {
constexpr const char* kRoutine = "CountThread";

double NetworkTime() {
  network::Client* net = network::Current();
  return net ? net->Time() : 0.0;
}
}  // namespace

void UI_CountText::Awake() {
  UL = gameObject().GetComponent<widgets::Label>();
  if (UL) UL->SetText(" ");
}

void UI_CountText::setCountTimestamp(int t) {
  // The end time comes from the room: far from now, the difference leaves int.
  count = round_rules::ToInt(static_cast<double>(t) - NetworkTime());
  // count has been replaced even when it falls outside this range, so a countdown in progress goes
  // on from the new value: an end 1 second away blanks the label at the next tick.
  if (count >= 2 && count <= 99) Restart();
}

void UI_CountText::setCount(int t) {
  if (count > 0) return;
  StopRoutine(kRoutine);
  count = t;
  countstart = true;
  StartRoutine(kRoutine, CountThread());
}

void UI_CountText::dontCount() { count = 0; }

void UI_CountText::Restart() {
  StopRoutine(kRoutine);
  countstart = true;
  StartRoutine(kRoutine, CountThread());
}

engine::Routine UI_CountText::CountThread() {
  while (countstart) {
    // Ticks before it waits: setCount(5) shows 4 first, then 3, 2 and 1, and blanks the label on
    // the fifth tick.
    pcount();
    co_await engine::WaitSeconds(1);
  }
}

void UI_CountText::pcount() {
  // A new end time may have set the count to the lowest int while the countdown ran.
  count = std::max(count, std::numeric_limits<int>::min() + 1) - 1;
  if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->CountSound, 0.6f);
  if (UL) UL->SetText(std::to_string(count));
  if (count <= 0) {
    countstart = false;
    if (UL) UL->SetText(" ");
  }
}

const engine::MethodTable& UI_CountText::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<UI_CountText>()
                                               .Add("setCountTimestamp", &UI_CountText::setCountTimestamp)
                                               .Add("setCount", &UI_CountText::setCount)
                                               .Add("dontCount", &UI_CountText::dontCount)
                                               .Add("pcount", &UI_CountText::pcount);
  return table;
}
