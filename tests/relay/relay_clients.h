#pragma once
// Client worlds stepped in turn in real time, each with a network client that reaches a relay
// through the relay connector, plus the test objects: a journal of each world's network
// events and a networked "Test/Ball" that records its creation data, the calls it receives
// and its state stream.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/net/transport.h"
#include "platform/network.h"
#include "platform/settings.h"

namespace relay_test {

class Journal : public network::CallbackComponent {
 public:
  std::vector<std::string> lines;
  std::vector<network::DisconnectCause> causes;

  static Journal& Of(engine::World& w) { return *w.GetSingleton<Journal>(); }
  bool Has(const std::string& line) const;

  void Awake() override { world().SetSingleton<Journal>(this); }
  void OnConnectedToMaster() override { lines.push_back("connected"); }
  void OnJoinedRoom() override { lines.push_back("joined"); }
  void OnDisconnected(network::DisconnectCause cause) override;
  void OnMasterClientSwitched(const network::Player& p) override;
  void OnPlayerEnteredRoom(const network::Player& p) override;
  void OnPlayerLeftRoom(const network::Player& p) override;
};

class Ball : public engine::Component, public network::StateObserver {
 public:
  network::CreationData dataAtAwake;
  std::vector<std::pair<int, int>> hits;  // (sender actor, value)
  int written = 0;
  std::vector<network::ObjectState> wrote;  // by number, from 1
  std::vector<network::ObjectState> read;

  network::NetworkView& View() const { return *gameObject().GetComponent<network::NetworkView>(); }
  void Awake() override;
  void OnDestroy() override;
  void Hit(int value, const engine::CallInfo& info) { hits.push_back({info.sender, value}); }
  const engine::MethodTable& Methods() const override;
  void WriteState(network::ObjectState& state) override;
  void ReadState(const network::ObjectState& state, double) override { read.push_back(state); }
};

// Settings naming one relay as the best one, reporting region "kr".
settings::Settings RelaySettings(uint16_t port);

class RelayClients {
 public:
  // Runs before every round of frames: the in-process relay's poll, or nothing when the
  // relay is a process of its own.
  explicit RelayClients(std::function<void()> pumpRelay = {});
  ~RelayClients();

  // Adds a world whose client presents `appId`; returns its index.
  int Add(std::shared_ptr<network::Connector> connector, const std::string& appId);
  engine::World& World(int i) { return *worlds_.at(i).world; }
  network::Client& Client(int i);
  Journal& JournalOf(int i) { return Journal::Of(World(i)); }

  // One round: the relay, then every world by the real time since its last frame, then a
  // short sleep.
  void Step();
  // Rounds until the condition holds; false when it did not within `maxSeconds`.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 3);
  void RunFor(double seconds);
  // Client i connects and joins (or creates) the room; false when it did not in time.
  bool Join(int i, const std::string& room = "room", double maxSeconds = 3);

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::unique_ptr<engine::World> world;
    Clock::time_point lastFrame;
  };
  std::function<void()> pumpRelay_;
  std::vector<Entry> worlds_;
};

}  // namespace relay_test
