#include "app/autoplay.h"

#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/widgets.h"
#include "profile/info_manager.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

namespace {

widgets::Button* ActiveButton(engine::GameObject* object) {
  auto* b = object ? object->GetComponent<widgets::Button>() : nullptr;
  return b && b->gameObject().ActiveInHierarchy() ? b : nullptr;
}

}  // namespace

void Autoplay::Start() {
  startedAt_ = world().RealTime();
  InvokeRepeating("Act", kPollSeconds, kPollSeconds);
}

void Autoplay::Act() {
  if (NameSelf() || CloseDialog()) return;
  PressStart();
}

bool Autoplay::Tap(widgets::Button& button) {
  widgets::Rect r = button.ScreenRect();
  engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  if (widgets::ButtonAt(world(), centre) != &button) return false;
  return button.Click();
}

bool Autoplay::NameSelf() {
  MainManager* mm = MainManager::MM();
  UIManager* ui = mm ? mm->UI.Get() : nullptr;
  engine::GameObject* window = ui && ui->Window ? ui->Window->NickJoin.Get() : nullptr;
  if (!window || !window->ActiveInHierarchy() || !mm->Info || mm->Info->click || !mm->Lang) return false;
  auto* input = window->Find("NickInput") ? window->Find("NickInput")->GetComponent<widgets::Input>() : nullptr;
  widgets::Button* ok = ActiveButton(window->Find("NickButton"));
  if (!input || !ok) return false;
  input->Type(mm->Lang->getAINAME());
  engine::LogInfo("autoplay: nickname ", input->Value());
  return Tap(*ok);
}

bool Autoplay::CloseDialog() {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui || !ui->WindowPanel) return false;
  for (engine::GameObject* box : ui->WindowPanel->Children()) {
    if (!box->ActiveInHierarchy() || box->Name() != "TextBox") continue;
    // A one-button box has its button first; of two, the first is the cancel.
    for (const char* name : {"UB1", "UB2", "UB3"})
      if (widgets::Button* b = ActiveButton(box->Find(name))) return Tap(*b);
  }
  return false;
}

bool Autoplay::PressStart() {
  MainManager* mm = MainManager::MM();
  UIManager* ui = mm ? mm->UI.Get() : nullptr;
  if (started_ || !ui || !ui->LobyPanel || !mm->Game || mm->Game->inGame) return false;
  if (world().RealTime() - startedAt_ < kStartAfter) return false;
  widgets::Button* play = ActiveButton(ui->LobyPanel->Find("PlayButton"));
  if (!play || !Tap(*play)) return false;
  started_ = mm->Game->inGame;
  if (started_) engine::LogInfo("autoplay: pressed Start");
  return started_;
}

const engine::MethodTable& Autoplay::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Autoplay>().Add("Act", &Autoplay::Act);
  return table;
}
