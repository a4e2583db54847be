#pragma once
// The message set spoken between a client and a room service (docs/protocol.md holds the
// byte layout). Client-to-service messages come first, service-to-client ones after.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/network.h"

namespace network::wire {

constexpr uint8_t kProtocolVersion = 4;

// Bounds the decoder enforces (and the encoder refuses to exceed).
constexpr size_t kMaxMessageBytes = 64 * 1024;
// What a client may send: the service adds fields when it relays (a `Created` is 7 bytes
// longer than its `Instantiate`, a `RpcEvent` 4 longer than its `Rpc`), so a client's
// message leaves that much room under the overall limit.
constexpr size_t kRelayHeadroomBytes = 64;
constexpr size_t kMaxClientMessageBytes = kMaxMessageBytes - kRelayHeadroomBytes;
// A creation is cached for every late joiner: its message is held to what the game's largest
// creation (the map layout text, at most one 4 kB text) needs, four times over.
constexpr size_t kMaxInstantiateBytes = 16 * 1024;
constexpr size_t kMaxStringBytes = 4096;
constexpr size_t kMaxNameBytes = 255;  // room, player, method and prefab names
constexpr size_t kMaxListItems = 1024;
constexpr int kMaxListDepth = 8;
constexpr int kMaxPlayers = 255;
constexpr size_t kMaxAnimatorParameters = 64;  // indices 0 to 63: six bits of a byte

// Network ids: actor × kIdsPerActor + a per-actor counter, so that every client can name its
// creations at once without a round trip and no two clients can collide.
constexpr int kIdsPerActor = 100000;
constexpr int kMaxActorNumber = 21474;  // kMaxActorNumber × kIdsPerActor fits an int
// Send times in state messages travel as whole milliseconds, at most this many either way.
constexpr int64_t kMaxStateTimeMs = int64_t{1} << 40;
inline int ActorOfViewId(int viewId) { return viewId / kIdsPerActor; }

// --- Client to service

struct Hello {
  std::string appId;
  std::string gameVersion;
  std::string nickName;
  friend bool operator==(const Hello&, const Hello&) = default;
};
struct Ping {
  double clientTime = 0;
  friend bool operator==(const Ping&, const Ping&) = default;
};
struct JoinRandom {
  MatchmakingMode mode = MatchmakingMode::FillRoom;
  int expectedMaxPlayers = 0;
  friend bool operator==(const JoinRandom&, const JoinRandom&) = default;
};
struct JoinOrCreate {
  std::string roomName;
  RoomOptions options;
  friend bool operator==(const JoinOrCreate&, const JoinOrCreate&) = default;
};
struct CreateRoom {
  std::string roomName;  // empty: the service names the room
  RoomOptions options;
  friend bool operator==(const CreateRoom&, const CreateRoom&) = default;
};
struct LeaveRoom {
  friend bool operator==(const LeaveRoom&, const LeaveRoom&) = default;
};
struct SetRoomVisible {
  bool visible = true;
  friend bool operator==(const SetRoomVisible&, const SetRoomVisible&) = default;
};
struct SetMaster {
  int actor = 0;
  friend bool operator==(const SetMaster&, const SetMaster&) = default;
};
struct Instantiate {
  int viewId = 0;
  bool roomOwned = false;
  std::string prefab;
  engine::Vec3 position;
  engine::Quat rotation;
  int group = 0;
  CreationData data;
  double sentAt = 0;
  friend bool operator==(const Instantiate&, const Instantiate&) = default;
};
struct Destroy {
  int viewId = 0;
  friend bool operator==(const Destroy&, const Destroy&) = default;
};
struct Rpc {
  int viewId = 0;
  std::string method;
  engine::Args args;
  double sentAt = 0;
  friend bool operator==(const Rpc&, const Rpc&) = default;
};
struct State {
  int viewId = 0;
  double sentAt = 0;
  ObjectState state;
  friend bool operator==(const State&, const State&) = default;
};
struct Bye {
  friend bool operator==(const Bye&, const Bye&) = default;
};

// --- Service to client

struct Welcome {
  double serverTime = 0;
  std::string region;
  friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct Refused {
  DisconnectCause cause = DisconnectCause::Other;
  std::string reason;
  friend bool operator==(const Refused&, const Refused&) = default;
};
struct Pong {
  double clientTime = 0;
  double serverTime = 0;
  friend bool operator==(const Pong&, const Pong&) = default;
};
struct PlayerEntry {
  int actor = 0;
  std::string nickName;
  friend bool operator==(const PlayerEntry&, const PlayerEntry&) = default;
};
struct Joined {
  std::string roomName;
  bool visible = true;
  int maxPlayers = 0;
  int localActor = 0;
  int masterActor = 0;
  double serverTime = 0;
  std::vector<PlayerEntry> players;
  friend bool operator==(const Joined&, const Joined&) = default;
};
struct JoinFailed {
  bool random = false;  // a random join found no room
  int code = 0;
  std::string message;
  friend bool operator==(const JoinFailed&, const JoinFailed&) = default;
};
struct PlayerEntered {
  PlayerEntry player;
  friend bool operator==(const PlayerEntered&, const PlayerEntered&) = default;
};
struct PlayerLeft {
  int actor = 0;
  friend bool operator==(const PlayerLeft&, const PlayerLeft&) = default;
};
struct MasterSwitched {
  int actor = 0;
  friend bool operator==(const MasterSwitched&, const MasterSwitched&) = default;
};
struct Created {
  int viewId = 0;
  int ownerActor = 0;  // 0: room-owned
  int creatorActor = 0;
  std::string prefab;
  engine::Vec3 position;
  engine::Quat rotation;
  int group = 0;
  CreationData data;
  double sentAt = 0;
  friend bool operator==(const Created&, const Created&) = default;
};
struct Destroyed {
  int viewId = 0;
  friend bool operator==(const Destroyed&, const Destroyed&) = default;
};
struct RpcEvent {
  int viewId = 0;
  int sender = 0;
  std::string method;
  engine::Args args;
  double sentAt = 0;
  friend bool operator==(const RpcEvent&, const RpcEvent&) = default;
};
struct StateEvent {
  int viewId = 0;
  int sender = 0;
  double sentAt = 0;
  ObjectState state;
  friend bool operator==(const StateEvent&, const StateEvent&) = default;
};
struct RoomVisibility {
  bool visible = true;
  friend bool operator==(const RoomVisibility&, const RoomVisibility&) = default;
};
struct LeftRoom {
  friend bool operator==(const LeftRoom&, const LeftRoom&) = default;
};
struct Disconnected {
  DisconnectCause cause = DisconnectCause::Other;
  friend bool operator==(const Disconnected&, const Disconnected&) = default;
};
// The service dropped what the client sent because it is over its fair-use budget; a client
// that keeps on is disconnected.
struct Warning {
  std::string reason;
  friend bool operator==(const Warning&, const Warning&) = default;
};

using Message = std::variant<
    // client to service
    Hello, Ping, JoinRandom, JoinOrCreate, CreateRoom, LeaveRoom, SetRoomVisible, SetMaster, Instantiate, Destroy, Rpc,
    State, Bye,
    // service to client
    Welcome, Refused, Pong, Joined, JoinFailed, PlayerEntered, PlayerLeft, MasterSwitched, Created, Destroyed, RpcEvent,
    StateEvent, RoomVisibility, LeftRoom, Disconnected, Warning>;

// The type byte of each message on the wire.
enum class Type : uint8_t {
  Hello = 1,
  Ping,
  JoinRandom,
  JoinOrCreate,
  CreateRoom,
  LeaveRoom,
  SetRoomVisible,
  SetMaster,
  Instantiate,
  Destroy,
  Rpc,
  State,
  Bye,
  Welcome = 32,
  Refused,
  Pong,
  Joined,
  JoinFailed,
  PlayerEntered,
  PlayerLeft,
  MasterSwitched,
  Created,
  Destroyed,
  RpcEvent,
  StateEvent,
  RoomVisibility,
  LeftRoom,
  Disconnected,
  Warning,
};

// Messages from index kFirstServiceIndex on are sent by the service, the others by clients.
constexpr size_t kFirstServiceIndex = 13;
static_assert(std::is_same_v<std::variant_alternative_t<kFirstServiceIndex, Message>, Welcome>);
inline bool FromService(const Message& message) { return message.index() >= kFirstServiceIndex; }

// Whether a message travels on the reliable, ordered channel (everything but time probes
// and the state stream).
bool IsReliable(const Message& message);
// The most bytes a message of this kind may have on the wire (the decoder and the encoder
// both hold to it).
size_t SizeLimit(const Message& message);
const char* TypeName(const Message& message);

}  // namespace network::wire
