// A stateful target for the room service: five peers connect, greet, join, create, leave,
// hand the master on, create and destroy objects, call and stream, send garbage, fall
// silent and go, in an order the input picks. After every step:
//   - everything the service sent decodes, and is a message of the service;
//   - every peer in a room sees the same members and the same master as every other peer
//     of that room, the master is one of them, and the service's room agrees.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz_values.h"
#include "fuzz_world.h"
#include "platform/net/codec.h"
#include "platform/net/room_service.h"

namespace {

using namespace network;
using fuzzing::Check;

constexpr int kPeers = 5;
constexpr const char* kAppId = "horde";
const char* const kVersions[] = {"1.0", "2.0"};
const char* const kRoomNames[] = {"a", "b", "c"};

// What one peer has learned from what the service sent it.
struct PeerView {
  bool connected = false;
  bool greeted = false;
  std::string offered;  // the game version of the greeting on its way
  std::string version;  // the one the service took
  std::string room;     // empty: in no room
  int actor = 0;
  int master = 0;
  std::set<int> members;
};

struct Host : RoomService::Host {
  std::map<PeerId, PeerView> peers;
  std::vector<int> viewIds;  // every object the service announced

  void Send(PeerId peer, std::string bytes, Delivery) override {
    auto decoded = wire::Decode(bytes);
    Check(decoded.message.has_value(), "what the service sends decodes");
    const wire::Message& m = *decoded.message;
    Check(wire::FromService(m), "the service sends only service messages");
    PeerView& view = peers[peer];
    Check(view.connected, "the service sends only to connected peers");
    if (std::holds_alternative<wire::Welcome>(m)) {
      Check(!view.greeted, "a peer is welcomed once");
      view.greeted = true;
      view.version = view.offered;
    } else if (auto j = std::get_if<wire::Joined>(&m)) {
      Check(view.room.empty(), "a peer joins one room at a time");
      view.room = j->roomName;
      view.actor = j->localActor;
      view.master = j->masterActor;
      view.members.clear();
      for (auto& p : j->players) view.members.insert(p.actor);
    } else if (auto e = std::get_if<wire::PlayerEntered>(&m)) {
      view.members.insert(e->player.actor);
    } else if (auto l = std::get_if<wire::PlayerLeft>(&m)) {
      view.members.erase(l->actor);
    } else if (auto s = std::get_if<wire::MasterSwitched>(&m)) {
      view.master = s->actor;
    } else if (std::holds_alternative<wire::LeftRoom>(m)) {
      LeaveRoom(view);
    } else if (auto c = std::get_if<wire::Created>(&m)) {
      if (viewIds.size() < 64) viewIds.push_back(c->viewId);
    }
  }
  void Close(PeerId peer) override {
    LeaveRoom(peers[peer]);
    peers[peer].connected = false;
  }
  static void LeaveRoom(PeerView& view) {
    view.room.clear();
    view.actor = 0;
    view.master = 0;
    view.members.clear();
  }
};

void CheckRooms(const Host& host, const RoomService& service) {
  std::map<std::pair<std::string, std::string>, std::set<int>> actorsByRoom;
  for (auto& [id, view] : host.peers)
    if (!view.room.empty()) actorsByRoom[{view.version, view.room}].insert(view.actor);
  for (auto& [id, view] : host.peers) {
    if (view.room.empty()) continue;
    const std::set<int>& actors = actorsByRoom[{view.version, view.room}];
    Check(view.members == actors, "every peer of a room sees its members");
    Check(actors.count(view.master) == 1, "every room keeps a master among its members");
    const Room* room = service.FindRoom(view.version, view.room);
    Check(room != nullptr, "a peer's room exists");
    Check(room->Master() == view.master, "the service's master is the one its peers see");
    Check(room->PlayerCount() == static_cast<int>(actors.size()), "the service counts the room's peers");
  }
}

int DrawViewId(FuzzedDataProvider& in, const Host& host, const PeerView& self) {
  if (!host.viewIds.empty() && in.ConsumeBool())
    return host.viewIds[in.ConsumeIntegralInRange<size_t>(0, host.viewIds.size() - 1)];
  if (in.ConsumeBool()) return self.actor * wire::kIdsPerActor + in.ConsumeIntegralInRange(0, 3);
  return in.ConsumeIntegral<int>();
}

ObjectState DrawState(FuzzedDataProvider& in) {
  ObjectState state{fuzzing::DrawVec3(in), fuzzing::DrawVec3(in), {}};
  for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n)
    state.animator.push_back({in.ConsumeIntegralInRange<int>(0, 63), in.ConsumeIntegral<int>()});
  return state;
}

// One message a peer may send, or none when the input picked a step of another kind.
std::optional<wire::Message> DrawMessage(FuzzedDataProvider& in, const Host& host, const PeerView& self, int kind) {
  auto name = [&] { return std::string(kRoomNames[in.ConsumeIntegralInRange(0, 2)]); };
  auto options = [&] { return RoomOptions{in.ConsumeIntegralInRange(0, 3), in.ConsumeBool()}; };
  switch (kind) {
    case 0:
      return wire::Hello{in.ConsumeBool() ? kAppId : "other", kVersions[in.ConsumeIntegralInRange(0, 1)],
                         in.ConsumeRandomLengthString(16)};
    case 1:
      return wire::Ping{in.ConsumeFloatingPoint<double>()};
    case 2:
      return wire::JoinRandom{in.ConsumeBool() ? MatchmakingMode::FillRoom : MatchmakingMode::SerialMatching,
                              in.ConsumeIntegralInRange(0, 3)};
    case 3:
      return wire::JoinOrCreate{name(), options()};
    case 4:
      return wire::CreateRoom{in.ConsumeBool() ? name() : std::string(), options()};
    case 5:
      return wire::LeaveRoom{};
    case 6:
      return wire::SetRoomVisible{in.ConsumeBool()};
    case 7:
      return wire::SetMaster{in.ConsumeIntegralInRange(-1, 6)};
    case 8:
      return wire::Instantiate{DrawViewId(in, host, self),
                               in.ConsumeBool(),
                               in.ConsumeRandomLengthString(20),
                               fuzzing::DrawVec3(in),
                               engine::Quat{},
                               in.ConsumeIntegralInRange(0, 2),
                               fuzzing::DrawValues(in, 9),
                               in.ConsumeFloatingPoint<double>()};
    case 9:
      return wire::Destroy{DrawViewId(in, host, self)};
    case 10:
      return wire::Rpc{DrawViewId(in, host, self), in.ConsumeRandomLengthString(16), fuzzing::DrawValues(in, 4),
                       in.ConsumeFloatingPoint<double>()};
    case 11:
      return wire::State{DrawViewId(in, host, self), in.ConsumeFloatingPoint<double>(), DrawState(in)};
    case 12:
      return wire::Bye{};
    case 13:
      return wire::Created{};  // a service message from a client
    default:
      return std::nullopt;
  }
}

// Small limits, so that a short input reaches every one of them.
RoomService::Config SmallService() {
  RoomService::Config config;
  config.appId = kAppId;
  config.region = "eu";
  config.maxUsers = 4;
  config.peerTimeout = 10;
  config.room.creationsPerActor = 4;
  config.room.creationsPerRoom = 8;
  config.room.cachedBytes = 4096;
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Host host;
  RoomService service(SmallService(), host);
  double now = 0;
  for (int steps = 0; steps < 200 && in.remaining_bytes() > 0; ++steps) {
    const PeerId peer = 1 + in.ConsumeIntegralInRange<PeerId>(0, kPeers - 1);
    PeerView& self = host.peers[peer];
    const int kind = in.ConsumeIntegralInRange(0, 17);
    now += in.ConsumeIntegralInRange(0, 3) * 0.5;
    if (kind == 14) {
      if (!self.connected) {
        self = PeerView{};
        self.connected = true;
        service.OnConnect(peer, now);
      }
    } else if (kind == 15) {
      if (self.connected) {
        Host::LeaveRoom(self);
        self.connected = false;
        service.OnDisconnect(peer, now);
      }
    } else if (kind == 16) {
      now += in.ConsumeIntegralInRange(0, 12);
      service.Advance(now);
    } else if (self.connected) {
      std::string bytes;
      if (kind == 17) {
        bytes = in.ConsumeRandomLengthString(64);
      } else if (auto message = DrawMessage(in, host, self, kind)) {
        if (auto hello = std::get_if<wire::Hello>(&*message); hello && !self.greeted) self.offered = hello->gameVersion;
        bytes = wire::Encode(*message).value_or(std::string());
      }
      service.OnReceive(peer, bytes, now);
    }
    CheckRooms(host, service);
  }
  return 0;
}
