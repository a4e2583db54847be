#pragma once
// A client world with the scene-1 managers and interface, linked to an in-process cloud, plus
// bare peer clients in worlds of their own. Scene 0 stands in for the start scene: it loads
// scene 1 on its first frame, so a restart takes two frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/interface_layout.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "match/game_manager.h"
#include "platform/net/cloud.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/widgets.h"
#include "support/temp_dir.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

namespace lobby_test {

constexpr const char* kServerKey = "0f0e0d0c-0b0a-4908-8706-050403020100";

class LoadsMainScene : public engine::Component {
 public:
  void Start() override { world().LoadScene(1); }
};

struct Peer {
  std::unique_ptr<engine::World> world;
  network::Client* net = nullptr;
};

class LobbyWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = engine::World::kHeadlessFrame;

  explicit LobbyWorld(network::Cloud::Config config = {}) : cloud(std::move(config)) {
    store = &world.AddService<prefs::Store>(StorePath());
    world.AddService<settings::Settings>().Set("server_key", kServerKey);
    net = &world.AddService<network::Client>(world, cloud.ConnectorFor("me"));
    app::RegisterInterfacePrefabs(world);
    world.RegisterScene(0, [](engine::World& w) { w.CreateObject("Start").AddComponent<LoadsMainScene>(); });
    world.RegisterScene(1, [](engine::World& w) { BuildMainScene(w); });
  }

  std::string StorePath() const { return dir.File("prefs.txt"); }
  // What the store's file holds (what was flushed).
  int FlushedInt(const std::string& key, int fallback = -1) const {
    return prefs::Store(StorePath()).GetInt(key, fallback);
  }

  // Loads scene 1 and runs the frame that builds it; the next frame is its first.
  void LoadMainScene() {
    world.LoadScene(1);
    Frame();
  }

  void Frame() {
    cloud.Step(kFrame);
    for (Peer& p : peers) p.world->Step(kFrame);
    world.Step(kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 3) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }
  bool RunUntilInRoom(double seconds = 3) {
    return RunUntil([&] { return Server() && Server()->Connected && net->InRoom(); }, seconds);
  }

  // A bare client of the region "kr", connected to its master server.
  Peer& AddPeer() {
    Peer p;
    std::string name = "peer" + std::to_string(peers.size());
    p.world = std::make_unique<engine::World>(name);
    p.net = &p.world->AddService<network::Client>(*p.world, cloud.ConnectorFor(name));
    p.net->SetGameVersion("1");
    p.net->Settings().fixedRegion = "kr";
    p.net->ConnectUsingSettings();
    peers.push_back(std::move(p));
    Peer& added = peers.back();
    EXPECT_TRUE(RunUntil([&] { return added.net->State() == network::ClientState::ConnectedToMaster; }));
    return added;
  }
  // A bare client that joins or creates the named room.
  Peer& AddPeerInRoom(const std::string& room, const network::RoomOptions& options = {20, true}) {
    Peer& added = AddPeer();
    added.net->JoinOrCreateRoom(room, options);
    EXPECT_TRUE(RunUntil([&] { return added.net->InRoom(); }));
    return added;
  }

  ServerManager* Server() const { return Hub() ? Hub()->Server.Get() : nullptr; }
  UIManager* UI() const { return Hub() ? Hub()->UI.Get() : nullptr; }
  GameManager* Game() const { return Hub() ? Hub()->Game.Get() : nullptr; }
  std::string Text(const std::string& key) const { return Hub()->Lang->getLang(key); }
  static bool On(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }
  template <class W>
  static bool On(const engine::Ref<W>& w) {
    return w && w->gameObject().ActiveSelf();
  }
  std::string LastChatLine() const {
    auto& lines = UI()->Chat->Lines();
    return lines.empty() ? std::string() : lines.back();
  }
  // Every text queued or shown on the main alert line.
  bool AlertShows(const std::string& text) const {
    UI_AlertText& line = *UI()->AlertText;
    for (auto& e : line.Q)
      if (e.text == text) return true;
    return line.UL && line.UL->Text() == text;
  }

  testing_support::TempDir dir;
  network::Cloud cloud;
  std::vector<Peer> peers;
  engine::World world{"me"};
  engine::World::Scope scope{world};
  prefs::Store* store = nullptr;
  network::Client* net = nullptr;

 private:
  static MainManager* Hub() { return MainManager::MM(); }

  static void BuildMainScene(engine::World& w) {
    auto& hub = w.CreateObject("MainManager").AddComponent<MainManager>();
    hub.Lang = &w.CreateObject("LangManager").AddComponent<LangManager>();
    hub.UI = &w.CreateObject("UIManager").AddComponent<UIManager>();
    hub.Server = &w.CreateObject("ServerManager").AddComponent<ServerManager>();
    hub.Game = &w.CreateObject("GameManager").AddComponent<GameManager>();
    app::BuildInterface(w, hub, {});
  }
};

}  // namespace lobby_test
