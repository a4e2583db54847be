/*
 * Lays out a dialog and wires its taps. setBox resets the box and sizes it; setTitle and setButton
 * then read the background's size to place their parts, so they belong after setBox. Closing runs
 * through the click listeners that AddCloseActions hangs on a button or on the body, and closing_
 * is the state those listeners share.
 */
#include "ui/ui_text_box.h"

#include "core/main_manager.h"
#include "ui/sound_manager.h"

namespace {
constexpr int kMaxButtons = 3;

void PlayButtonSound() {
  if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->ButtonSound();
}

void Hide(const engine::Ref<widgets::Button>& b) {
  if (!b) return;
  b->ClearOnClick();
  b->gameObject().SetActive(false);
}
}  // namespace

void UI_TextBox::setBox(int w, int h, int f, std::string t) {
  Clear();
  if (!UT || !UL) return;
  UT->SetWidth(w);
  // The text keeps a margin: a background 450 wide leaves 450 - 50 = 400, and one 300 high leaves
  // 300 - 100 = 200.
  UL->SetWidth(UT->Width() - UT->Width() / 9);
  UT->SetHeight(h);
  UL->SetHeight(UT->Height() - UT->Height() / 3);
  UL->SetFontSize(f);
  UL->SetText(std::move(t));
}

void UI_TextBox::Clear() {
  Hide(UB1);
  Hide(UB2);
  Hide(UB3);
  if (UTitle) UTitle->gameObject().SetActive(false);
  if (!MainB) return;
  MainB->ClearOnClick();
  // With no action given, a tap on the body only plays the sound and closes.
  AddCloseActions(*MainB, nullptr);
}

void UI_TextBox::setTitle(std::string title) {
  if (!UTitle || !UT) return;
  UTitle->gameObject().SetActive(true);
  UTitle->SetWidth(static_cast<int>(static_cast<double>(UT->Width()) * 0.7));
  UTitle->gameObject().SetLocalPosition({0, static_cast<float>(UT->Height()) * 0.5f + 15, 0});
  if (UTT) UTT->SetText(std::move(title));
}

void UI_TextBox::setButton(std::string bname, ButtonAction ed) {
  if (buttonCount >= kMaxButtons || !UT) return;
  // Just below the bottom edge: a height of 300 gives -150 - 10 = -160.
  float y = -(static_cast<float>(UT->Height()) * 0.5f) - 10;
  auto place = [y](const engine::Ref<widgets::Button>& b, float x) {
    if (b) b->gameObject().SetLocalPosition({x, y, 0});
  };
  widgets::Button* added = nullptr;
  widgets::Label* caption = nullptr;
  // Earlier buttons shift to keep the row centred: UB1 stands at 0 alone, at 90 beside a second
  // and at 180 in a row of three.
  switch (buttonCount) {
    case 0:
      place(UB1, 0);
      added = UB1.Get(), caption = UB1L.Get();
      break;
    case 1:
      place(UB1, 90);
      place(UB2, -90);
      added = UB2.Get(), caption = UB2L.Get();
      break;
    default:
      place(UB1, 180);
      place(UB2, 0);
      place(UB3, -180);
      added = UB3.Get(), caption = UB3L.Get();
      break;
  }
  if (added) {
    added->gameObject().SetActive(true);
    AddCloseActions(*added, std::move(ed));
  }
  if (caption) caption->SetText(std::move(bname));
  buttonCount += 1;
  // From now on only the buttons close the box.
  if (MainB) MainB->ClearOnClick();
}

void UI_TextBox::AddCloseActions(widgets::Button& b, ButtonAction ed) {
  // The box goes at the end of the frame, so the action still sees it; a second tap within
  // that frame must not run the action (a purchase, say) again, hence the closing flag.
  engine::Ref<UI_TextBox> self(this);
  auto open = [self] { return self && !self->closing_; };
  b.AddOnClick(widgets::Action(std::function<void()>([open] {
    if (open()) PlayButtonSound();
  })));
  if (ed)
    b.AddOnClick(widgets::Action(std::function<void()>([open, ed = std::move(ed)] {
      if (open()) ed();
    })));
  // Added last: were closing_ set by an earlier listener, the ones after it would find the box
  // closed and skip their work.
  b.AddOnClick(widgets::Action(std::function<void()>([self, open] {
    if (!open()) return;
    self->closing_ = true;
    engine::Destroy(&self->gameObject());
  })));
}
