#include "ui/screen_log.h"

#include <string_view>

#include "core/main_manager.h"
#include "platform/audio.h"
#include "platform/network.h"
#include "ui/fps.h"
#include "ui/ui_manager.h"

namespace {
bool Blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Logs `now` under `what` when it differs from what was logged last.
void LogChange(std::string& last, std::string now, const char* what) {
  if (now == last) return;
  last = std::move(now);
  engine::LogInfo(what, last);
}
}  // namespace

// A label is named after its object, or after its parent when the object is only called
// "Label" (the caption of a button): "PlayButton", not "Label".
std::string ScreenLog::Where(const widgets::Label& label) const {
  const engine::GameObject& o = label.gameObject();
  const engine::GameObject* parent = o.Parent();
  if (o.Name() == "Label" && parent && parent != &gameObject()) return parent->Name();
  return o.Name();
}

// Which of the three screens the frame shows, read off its panels.
void ScreenLog::LogScreenSwitch() {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui) return;
  auto on = [](const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); };
  LogChange(screen_, on(ui->GamePanel) ? "match" : on(ui->LobyPanel) ? "lobby" : "login", "screen: ");
}

// The overlay that covers everything while a connection is made.
void ScreenLog::LogLoading() {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui || !ui->Loading) return;
  LogChange(loading_, ui->Loading->ActiveInHierarchy() ? "on" : "off", "screen: loading ");
}

void ScreenLog::LogConnection() {
  network::Client* net = world().GetService<network::Client>();
  if (!net) return;
  std::string now = network::ClientStateName(net->State());
  if (net->OfflineMode()) now += ", offline";
  LogChange(connection_, std::move(now), "network: ");
}

// The track tells runs apart by ear: it is the first thing the random generator picks.
void ScreenLog::LogMusic() {
  audio::Source* music = MainManager::Get(&MainManager::Music);
  if (!music) return;
  LogChange(music_, music->IsPlaying() && music->clip ? music->clip->path : "off", "music: ");
}

void ScreenLog::LogLabels() {
  for (widgets::Label* label : gameObject().GetComponentsInChildren<widgets::Label>()) {
    if (label->gameObject().GetComponent<FPS>()) continue;  // changes every frame: noise, not news
    Seen& seen = seen_[label];
    if (seen.label.Get() == label && seen.revision == label->Revision()) continue;
    seen = {label, label->Revision()};
    std::string plain = label->PlainText();
    for (char& c : plain)
      if (c == '\n') c = '|';  // one log line per label
    if (!Blank(plain)) engine::LogInfo("screen ", Where(*label), ": ", plain);
  }
  // Forget labels that are gone, so a new one at the same address is seen afresh.
  std::erase_if(seen_, [](const auto& entry) { return !entry.second.label; });
}

void ScreenLog::LateUpdate() {
  LogConnection();
  LogScreenSwitch();
  LogLoading();
  LogMusic();
  LogLabels();
}
