/*
 * Builds a lobby around the nickname flow and drives it frame by frame. Start registers the
 * services, loads the scene and lets the profile load; it has to run before the other helpers,
 * which use the pointers it fills. GoOnline then replaces offline mode with a room on the
 * in-process cloud. The remaining helpers read the dialogs, the overlay and the alert line.
 */
#include "support/game/nickname_world.h"

#include <chrono>
#include <thread>

#include "app/interface_layout.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "platform/http.h"
#include "platform/prefs.h"
#include "platform/profanity.h"
#include "platform/settings.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "support/game/profile_world.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_manager.h"

namespace nickname_test {

void NicknameWorld::Start(const std::string& host) {
  world.AddService<prefs::Store>();
  config = &world.AddService<settings::Settings>();
  profile_test::InstallProfileKeys(world, *config);
  config->Set("nickname_host", host);
  world.AddService<http::Client>();
  net = &world.AddService<network::Client>(world, cloud.ConnectorFor("me"));
  net->SetOfflineMode(true);
  app::RegisterInterfacePrefabs(world);
  // Runs when the scene is built, not here, so hub, ui and info stay null until the Frame() after
  // LoadScene.
  world.RegisterScene(1, [this](engine::World& w) {
    hub = &w.CreateObject("MainManager").AddComponent<MainManager>();
    hub->Lang = &w.CreateObject("LangManager").AddComponent<LangManager>();
    w.CreateObject("BWF").AddComponent<profanity::FilterManager>();
    ui = &w.CreateObject("UIManager").AddComponent<UIManager>();
    hub->UI = ui;
    // Off, so that it neither polls nor connects; it only holds the status label.
    engine::GameObject& server = w.CreateObject("ServerManager");
    server.SetActive(false);
    hub->Server = &server.AddComponent<ServerManager>();
    info = &w.CreateObject("InfoManager").AddComponent<InfoManager>();
    hub->Info = info;
    app::BuildInterface(w, *hub, {});
  });
  world.LoadScene(1);
  Frame();
  world.RunFor(0.2);  // LoadInfo after 0.1 s
}

void NicknameWorld::Frame() {
  cloud.Step(kFrame);
  world.Step(kFrame);
}

bool NicknameWorld::RunUntil(const std::function<bool()>& done, double realSeconds) {
  // The limit is real time, not game time, because the registry answers at its own pace outside
  // the world's clock.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Frame();
    // Gives the registry time to answer; without the pause the loop would race through game time
    // while a reply is on its way.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

void NicknameWorld::GoOnline() {
  net->SetOfflineMode(false);
  net->SetGameVersion("1");
  net->Settings().fixedRegion = "kr";
  net->ConnectUsingSettings();
  // A failed ASSERT leaves only this method, so the calling test goes on unless it checks for a
  // fatal failure.
  ASSERT_TRUE(RunUntil([&] { return net->State() == network::ClientState::ConnectedToMaster; }));
  net->JoinOrCreateRoom("nick", {20, true});
  ASSERT_TRUE(RunUntil([&] { return net->InRoom(); }));
}

std::string NicknameWorld::Text(const std::string& key) const { return hub->Lang->getLang(key); }

std::string NicknameWorld::TakeDialog() {
  auto boxes = ui->WindowPanel->GetComponentsInChildren<UI_TextBox>(true);
  // The text is copied out before the boxes are destroyed.
  std::string text = boxes.empty() ? std::string() : boxes.back()->UL->Text();
  for (UI_TextBox* box : boxes) world.Destroy(&box->gameObject());
  Frame();
  return text;
}

bool NicknameWorld::NickWindowOpen() const { return ui->Window->NickJoin->ActiveSelf(); }
bool NicknameWorld::Loading() const { return ui->Loading->ActiveSelf(); }

// A text may still wait in the queue or already be on the label, so both are searched, for an
// exact match.
bool NicknameWorld::AlertShows(const std::string& text) const {
  UI_AlertText& line = *ui->AlertText;
  for (auto& e : line.Q)
    if (e.text == text) return true;
  return line.UL && line.UL->Text() == text;
}

// Returns at once when nothing has begun, so start the request before calling it.
bool NicknameWorld::RunUntilIdle() {
  return RunUntil([&] { return !info->click && !Loading(); });
}

}  // namespace nickname_test
