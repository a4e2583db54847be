/*
 * Runs two repeating calls that share one stick. The slow one, Act, walks the avatar and then
 * tries the nickname window, a dialog and the lobby's button in that order, stopping at the first
 * that reports a tap. The fast one, Steer, offers a living survivor to the item actions and
 * records in steering_ whether they took the stick. Walk reads that flag and keeps its hands off
 * while it is set.
 */
#include "app/autoplay.h"

#include "app/autoplay_taps.h"
#include "characters/player_controller.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/input.h"
#include "platform/widgets.h"
#include "profile/info_manager.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

using autoplay::ShownButton;

void Autoplay::Start() {
  startedAt_ = world().RealTime();
  InvokeRepeating("Act", kPollSeconds, kPollSeconds);
  InvokeRepeating("Steer", kActionPollSeconds, kActionPollSeconds);
}

void Autoplay::Steer() {
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  Player_Controller* pc = controll ? controll->Avatar() : nullptr;
  bool survivor = pc && pc->Alive && pc->_team == PlayerTeam::Human;
  bool steered = survivor && actions_.Act(world(), *pc);
  // Let go only on the look where the actions give the stick up; doing it on every idle look would
  // wipe out the walk's direction within a tenth of a second.
  if (steering_ && !steered) input::Current().SetStick({});
  steering_ = steered;
}

void Autoplay::Act() {
  Walk();
  if (NameSelf() || CloseDialog()) return;
  PressStart();
}

void Autoplay::Walk() {
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  engine::GameObject* avatar = controll ? controll->PC.Get() : nullptr;
  input::Input& in = input::Current();
  if (!avatar) {
    walking_.Reset();
    in.SetStick({});
    return;
  }
  // A different avatar starts its own count, so its first leg is a full one and its distance is
  // measured from where it appeared.
  if (walking_.Get() != avatar) {
    walking_ = avatar;
    polls_ = 0;
    walkedFrom_ = avatar->Position().x;
  }
  // Tested before the count goes up: the fifth poll logs what polls one to four covered, just
  // before the stick turns.
  if (polls_ > 0 && polls_ % kWalkPolls == 0) {
    engine::LogInfo("autoplay: the avatar walked ", avatar->Position().x - walkedFrom_, " along x");
    walkedFrom_ = avatar->Position().x;
  }
  // Counted even while the actions steer, so the rhythm of turns and jumps runs on underneath.
  bool jump = ++polls_ % kJumpPolls == 0;
  if (steering_) return;
  // With four polls to a leg, counts 1 to 4 give 0 and push right, 5 to 8 give 1 and push left.
  in.SetStick({((polls_ - 1) / kWalkPolls) % 2 == 0 ? 1.f : -1.f, 0});
  if (!jump) return;
  for (auto panel : {controll->HumanButtons, controll->ZombieButtons})
    if (widgets::Button* button = ShownButton(panel ? panel->Find("JumpButton") : nullptr))
      autoplay::TapButton(world(), *button);
}

bool Autoplay::NameSelf() {
  MainManager* mm = MainManager::MM();
  UIManager* ui = mm ? mm->UI.Get() : nullptr;
  engine::GameObject* window = ui && ui->Window ? ui->Window->NickJoin.Get() : nullptr;
  if (!window || !window->ActiveInHierarchy() || !mm->Info || mm->Info->click || !mm->Lang) return false;
  auto* input = window->Find("NickInput") ? window->Find("NickInput")->GetComponent<widgets::Input>() : nullptr;
  widgets::Button* ok = ShownButton(window->Find("NickButton"));
  if (!input || !ok) return false;
  input->Type(mm->Lang->getAINAME());
  engine::LogInfo("autoplay: nickname ", input->Value());
  return autoplay::TapButton(world(), *ok);
}

bool Autoplay::CloseDialog() {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui || !ui->WindowPanel) return false;
  for (engine::GameObject* box : ui->WindowPanel->Children()) {
    if (!box->ActiveInHierarchy() || box->Name() != "TextBox") continue;
    // A one-button box has its button first; of two, the first is the cancel.
    for (const char* name : {"UB1", "UB2", "UB3"})
      if (widgets::Button* b = ShownButton(box->Find(name))) return autoplay::TapButton(world(), *b);
  }
  // Also reached when the open boxes show none of these buttons, which leaves PressStart its turn.
  return false;
}

bool Autoplay::PressStart() {
  MainManager* mm = MainManager::MM();
  UIManager* ui = mm ? mm->UI.Get() : nullptr;
  if (started_ || !ui || !ui->LobyPanel || !mm->Game || mm->Game->inGame) return false;
  if (world().RealTime() - startedAt_ < kStartAfter) return false;
  widgets::Button* play = ShownButton(ui->LobyPanel->Find("PlayButton"));
  if (!play || !autoplay::TapButton(world(), *play)) return false;
  // Taken from the game's state, not from the tap: if the tap did not bring inGame, the next poll
  // tries again.
  started_ = mm->Game->inGame;
  if (started_) engine::LogInfo("autoplay: pressed Start");
  return started_;
}

const engine::MethodTable& Autoplay::Methods() const {
  // InvokeRepeating in Start names its methods by these strings, so both must change together.
  static const engine::MethodTable table =
      engine::MethodTable::Of<Autoplay>().Add("Act", &Autoplay::Act).Add("Steer", &Autoplay::Steer);
  return table;
}
