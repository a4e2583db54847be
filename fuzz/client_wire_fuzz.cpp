// Datagrams from a room service as a client takes them in: each is split as a batch (the
// framing of every datagram, on the client and on the relay), and its messages reach a
// network client in a world with a networked object to create, call and stream to. The
// target knows no message: it sees bytes only, so that it follows the wire format.
//
// The input is a list of steps, each one byte, the datagrams with a length of two bytes
// (little-endian) before their bytes:
//   0 a datagram   1 connect   2 join a random room   3 create a room   4 leave the room
//   5 create the object   6 call it   7 disconnect   8 a frame   9 dispatch held/released
// Whatever arrives:
//   - a batch that splits is its messages in order, none empty, each after its length, and
//     written again it splits the same;
//   - every callback finds the client agreeing with it (a player who entered is in the room,
//     one who left is not, the new master is the master...), and nothing is created outside
//     a room.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_world.h"
#include "platform/net/batch.h"
#include "platform/net/transport.h"
#include "platform/network.h"

namespace {

using fuzzing::Check;
using namespace network;

constexpr const char* kPrefab = "Fuzz/Thing";

// A link whose incoming datagrams the input supplies; what the client sends is dropped.
struct ScriptedLink : Transport {
  std::shared_ptr<std::deque<std::string>> inbound;
  bool closed = false;
  void Send(std::string, Delivery) override {}
  std::optional<std::string> Receive() override {
    if (closed || inbound->empty()) return std::nullopt;
    std::string bytes = std::move(inbound->front());
    inbound->pop_front();
    return bytes;
  }
  LinkStatus Status() const override { return LinkStatus::Up; }
  void Close() override { closed = true; }
};

struct ScriptedConnector : Connector {
  std::shared_ptr<std::deque<std::string>> inbound = std::make_shared<std::deque<std::string>>();
  std::unique_ptr<Transport> Open(const std::string&, std::string& resolvedRegion) override {
    resolvedRegion = "fz";
    auto link = std::make_unique<ScriptedLink>();
    link->inbound = inbound;
    return link;
  }
};

// The networked object: a method to call by name and a part in the state stream.
struct Thing : engine::Component, StateObserver {
  int hits = 0;
  void Awake() override {
    if (auto* view = gameObject().GetComponent<NetworkView>()) view->AddObserver(*this);
  }
  void OnDestroy() override {
    if (auto* view = gameObject().GetComponent<NetworkView>()) view->RemoveObserver(*this);
  }
  void Hit(int amount, engine::CallInfo) { hits += amount; }
  void WriteState(ObjectState& state) override { state.first = gameObject().Position(); }
  void ReadState(const ObjectState& state, double) override { gameObject().SetPosition(state.first); }
  const engine::MethodTable& Methods() const override {
    static const engine::MethodTable t = engine::MethodTable::Of<Thing>().Add("Hit", &Thing::Hit);
    return t;
  }
};

// Takes every callback and checks that the client it hears from agrees with it.
struct Listener : CallbackComponent {
  static Client& Net() { return *Current(); }
  static bool Listed(int actor) {
    for (const Player& p : Net().PlayerList())
      if (p.actorNumber == actor) return true;
    return false;
  }
  void OnJoinedRoom() override { Check(Net().InRoom(), "a joined client is in its room"); }
  void OnConnectedToMaster() override { Check(!Net().InRoom(), "a client back at the master is in no room"); }
  void OnDisconnected(DisconnectCause) override { Check(!Net().InRoom(), "a disconnected client is in no room"); }
  void OnPlayerEnteredRoom(const Player& p) override {
    Check(Net().InRoom() && Listed(p.actorNumber), "a player who entered is in the room");
  }
  void OnPlayerLeftRoom(const Player& p) override {
    Check(Net().InRoom() && !Listed(p.actorNumber), "a player who left is in it no more");
  }
  void OnMasterClientSwitched(const Player& p) override {
    auto master = Net().MasterClient();
    Check(master && master->actorNumber == p.actorNumber && Listed(p.actorNumber), "the new master is the room's");
  }
};

void CheckBatch(std::string_view datagram) {
  std::vector<std::string_view> messages;
  if (!wire::SplitBatch(datagram, messages)) return;
  // In order, each after a length of one to three bytes, the last at the end.
  const char* at = datagram.data();
  std::string again;
  for (std::string_view m : messages) {
    Check(!m.empty(), "a batch holds no empty message");
    Check(m.data() - at >= 1 && m.data() - at <= 3, "each message follows its length");
    at = m.data() + m.size();
    wire::AppendToBatch(again, m);
  }
  Check(at == datagram.data() + datagram.size(), "the messages fill the batch");
  std::vector<std::string_view> split;
  Check(wire::SplitBatch(again, split) && split == messages, "written again, the batch splits the same");
}

struct Session {
  fuzzing::QuietWorld quiet{"client-wire"};
  std::shared_ptr<ScriptedConnector> connector = std::make_shared<ScriptedConnector>();
  Client& client = quiet.world.AddService<Client>(quiet.world, connector);
  engine::Ref<engine::GameObject> thing;

  Session() {
    quiet.world.RegisterPrefab(kPrefab, [](engine::GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<Thing>();
    });
    quiet.world.CreateObject("listener").AddComponent<Listener>();
    client.Settings().appId = "horde";
    client.SetGameVersion("1.0");
    client.SetNickName("fuzz");
  }

  void Frame() { quiet.world.Step(engine::World::kHeadlessFrame); }

  void Act(uint8_t step) {
    switch (step) {
      case 1:
        client.ConnectUsingSettings();
        break;
      case 2:
        client.JoinRandomRoom();
        break;
      case 3:
        client.CreateRoom("room", RoomOptions{4, true});
        break;
      case 4:
        client.LeaveRoom();
        break;
      case 5: {
        engine::GameObject* made = client.Instantiate(kPrefab, {}, engine::Quat{}, 0, {engine::Value(1)});
        if (!client.InRoom()) Check(made == nullptr, "nothing is created outside a room");
        if (made) thing = made;
        break;
      }
      case 6:
        if (thing)
          if (auto* view = thing->GetComponent<NetworkView>()) view->Rpc("Hit", Target::All, {engine::Value(2)});
        break;
      case 7:
        client.Disconnect();
        break;
      case 8:
        Frame();
        break;
      case 9:
        client.SetDispatchIncoming(!client.DispatchIncoming());
        break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session session;
  size_t at = 0;
  while (at < size) {
    const uint8_t step = data[at++] % 10;
    if (step == 0) {
      if (size - at < 2) break;
      size_t length = data[at] | size_t(data[at + 1]) << 8;
      at += 2;
      length = std::min(length, size - at);
      std::string datagram(reinterpret_cast<const char*>(data) + at, length);
      at += length;
      CheckBatch(datagram);
      // A link splits what it receives; a datagram that does not split goes whole, and the
      // decoder gives the reason (as the ENet link does).
      std::vector<std::string_view> messages;
      if (!wire::SplitBatch(datagram, messages)) messages = {datagram};
      for (std::string_view m : messages) session.connector->inbound->emplace_back(m);
      session.Frame();
    } else {
      session.Act(step);
    }
  }
  session.Frame();
  return 0;
}
