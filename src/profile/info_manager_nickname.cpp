// The nickname flows: the first nickname and the paid change, each a check of the name with
// the registry followed by its registration.
#include "core/main_manager.h"
#include "platform/network.h"
#include "profile/info_manager.h"
#include "profile/nickname_registry.h"
#include "profile/nickname_rules.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

namespace {

constexpr const char* kMakeRoutine = "NickMake";
constexpr const char* kChangeRoutine = "NickChange";
// The one fixed (untranslated) message of the change, on the main alert line.
constexpr const char* kChangeErrorText = "Error";
constexpr float kChangeErrorSeconds = 3;

UIManager* Interface() { return MainManager::Get(&MainManager::UI); }

bool OnlineInRoom() {
  network::Client* net = network::Current();
  return net && !net->OfflineMode() && net->InRoom();
}

}  // namespace

void InfoManager::NickDialog(const std::string& text) const {
  if (UIManager* ui = Interface()) ui->TextBoxB1(kNickDialogWidth, kNickDialogHeight, text);
}

void InfoManager::SetNickBusy(bool on) {
  click = on;
  UIManager* ui = Interface();
  if (ui && ui->Loading) ui->Loading->SetActive(on);
  if (!on) return;
  if (Connection* server = MainManager::Offered<Connection>(&MainManager::Server))
    server->ShowStatus(LangManager::Text("server_connecting"));
}

void InfoManager::Nick(const std::string& s) {
  size_t units = nickname::Units(s);
  if (units < nickname::kMinUnits) return NickDialog(LangManager::Text("ui_nickname_length3"));
  if (units > nickname::kMaxUnits) return;
  if (nickname::HasForbiddenText(s) || nickname::IsProfane(s)) return NickDialog(LangManager::Text("ui_nickname_not"));
  if (click) return;
  SetNickBusy(true);
  StartRoutine(kMakeRoutine, NickRegister(s, false));
}

void InfoManager::Nickchange(const std::string& s) {
  if (click) return;
  if (getGold() < kNickChangeCost) return NickDialog(LangManager::Text("need_coin"));
  if (!OnlineInRoom()) return NickDialog(LangManager::Text("ui_nickname_net"));
  size_t units = nickname::Units(s);
  if (units < nickname::kMinUnits) return NickDialog(LangManager::Text("ui_nickname_length3"));
  if (units > nickname::kMaxUnits) return;
  if (nickname::HasForbiddenText(s)) return NickDialog(LangManager::Text("ui_nickname_not"));
  if (nickname::IsProfane(s)) return NickDialog(LangManager::Text("ui_nickname_not"));
  SetNickBusy(true);
  StartRoutine(kChangeRoutine, NickRegister(s, true));
}

engine::Routine InfoManager::NickRegister(std::string n, bool change) {
  const std::string endpoint = nickname::EndpointUrl();
  nickname::Pending check = nickname::SendCheck(endpoint, n);
  co_await nickname::Answered(check);
  nickname::Answer answer = nickname::Read(check.get());
  if (answer == nickname::Answer::Free) {
    // Registered before it is taken, so that a name claimed by someone else between the
    // check and now is refused instead of ending up with two players.
    nickname::Pending add = nickname::SendAdd(endpoint, n);
    co_await nickname::Answered(add);
    nickname::Answer registered = nickname::ReadRegistration(add.get());
    // A change is paid only for a name the registry now holds; a first name goes in unless
    // someone else holds it.
    if (change || registered == nickname::Answer::Taken) answer = registered;
  }
  if (change)
    NickChanged(n, answer);
  else
    NickMade(n, answer);
  SetNickBusy(false);
}

void InfoManager::NickMade(const std::string& n, nickname::Answer answer) {
  if (answer == nickname::Answer::Taken) return NickDialog(LangManager::Text("ui_nickname_exist"));
  // Registered, free but not registered, or no answer: the player goes in with the name.
  NickDialog(text::Format(LangManager::Text("ui_nickname_welcome"), n));
  setName(n);
  UIManager* ui = Interface();
  if (ui && ui->Window) ui->Window->NickJoin_Close();
  if (ui) ui->inLoby();
}

void InfoManager::NickChanged(const std::string& n, nickname::Answer answer) {
  if (answer != nickname::Answer::Taken && answer != nickname::Answer::Registered) {
    UIManager* ui = Interface();
    if (ui && ui->AlertText) ui->AlertText->addText(kChangeErrorText, kChangeErrorSeconds);
    return;
  }
  if (answer == nickname::Answer::Taken) return NickDialog(LangManager::Text("ui_nickname_exist"));
  // Charged only once the registry holds the name for this player.
  addGold(-kNickChangeCost);
  NickDialog(text::Format(LangManager::Text("ui_nickname_change_alret"), n));
  setName(n);
}
