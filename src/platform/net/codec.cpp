/*
 * Turns messages into bytes and back: a version byte, a type byte, then the fields. Each message
 * type has one Fields overload that runs with a Writer in Encode and with a Reader in Decode, so
 * both directions share one field order. Errors collect in the Writer or Reader and are checked
 * after the fields, not at each one. The order of alternatives in Message sets the type bytes, the
 * read table and the names, so moving an alternative changes the protocol.
 */
#include "platform/net/codec.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/net/wire_io.h"

namespace network::wire {
using namespace io;
namespace {

// --- Shared field lists: one description serves both directions.

template <class IO, class T>
void Cause(IO& io, T& cause) {
  // SmallInt works on an int, so the enumeration passes through a copy. It is stored back only
  // when reading, because Encode runs this on a const message. Other must stay the last cause: a
  // value above it is out of range.
  int v = static_cast<int>(cause);
  io.SmallInt(v, 0, static_cast<int>(DisconnectCause::Other));
  if constexpr (IO::kReading) cause = static_cast<DisconnectCause>(v);
}
template <class IO>
void Options(IO& io, RoomOptions& o) {
  io.SmallInt(o.maxPlayers, 0, kMaxPlayers);
  io.Bool(o.isVisible);
}
template <class IO>
void Player(IO& io, PlayerEntry& p) {
  io.I32(p.actor);
  io.Name(p.nickName);
}
template <class IO>
void Fields(IO& io, Hello& m) {
  io.Name(m.appId), io.Name(m.gameVersion), io.Name(m.nickName);
}
template <class IO>
void Fields(IO& io, Ping& m) {
  io.F64(m.clientTime);
}
template <class IO>
void Fields(IO& io, JoinRandom& m) {
  int mode = static_cast<int>(m.mode);
  io.SmallInt(mode, 0, static_cast<int>(MatchmakingMode::SerialMatching));
  if constexpr (IO::kReading) m.mode = static_cast<MatchmakingMode>(mode);
  io.SmallInt(m.expectedMaxPlayers, 0, kMaxPlayers);
}
template <class IO>
void Fields(IO& io, JoinOrCreate& m) {
  io.Name(m.roomName), Options(io, m.options);
}
template <class IO>
void Fields(IO& io, CreateRoom& m) {
  io.Name(m.roomName), Options(io, m.options);
}
// Messages without fields still need an overload, since Encode and the read table instantiate
// Fields for every alternative.
template <class IO>
void Fields(IO&, LeaveRoom&) {}
template <class IO>
void Fields(IO& io, SetRoomVisible& m) {
  io.Bool(m.visible);
}
template <class IO>
void Fields(IO& io, SetMaster& m) {
  io.I32(m.actor);
}
template <class IO>
void Fields(IO& io, Instantiate& m) {
  io.I32(m.viewId), io.Bool(m.roomOwned), io.Name(m.prefab), io.Vec(m.position), io.Rot(m.rotation);
  io.SmallInt(m.group, 0, 255), io.Values(m.data), io.F64(m.sentAt);
}
template <class IO>
void Fields(IO& io, Destroy& m) {
  io.I32(m.viewId);
}
template <class IO>
void Fields(IO& io, Rpc& m) {
  io.I32(m.viewId), io.Name(m.method), io.Values(m.args), io.F64(m.sentAt);
}
template <class IO>
void Fields(IO& io, State& m) {
  // Uses Varint and StateTime where other messages use I32 and F64. StateEvent has the same layout
  // with the sender after the view id.
  io.Varint(m.viewId), io.StateTime(m.sentAt), StateFields(io, m.state);
}
template <class IO>
void Fields(IO&, Bye&) {}
template <class IO>
void Fields(IO& io, Welcome& m) {
  io.F64(m.serverTime), io.Name(m.region);
}
template <class IO>
void Fields(IO& io, Refused& m) {
  Cause(io, m.cause), io.Name(m.reason);
}
template <class IO>
void Fields(IO& io, Pong& m) {
  io.F64(m.clientTime), io.F64(m.serverTime);
}
template <class IO>
void Fields(IO& io, Joined& m) {
  io.Name(m.roomName), io.Bool(m.visible), io.SmallInt(m.maxPlayers, 0, kMaxPlayers);
  io.I32(m.localActor), io.I32(m.masterActor), io.F64(m.serverTime);
  // When reading, the list is sized from the bounded count before the loop fills it; when writing,
  // the count comes from the list. The loop then serves both directions.
  if constexpr (IO::kReading)
    m.players.assign(io.Count(kMaxPlayers), {});
  else
    io.Count(m.players.size(), kMaxPlayers);
  for (auto& p : m.players) Player(io, p);
}
template <class IO>
void Fields(IO& io, JoinFailed& m) {
  io.Bool(m.random), io.I32(m.code), io.Name(m.message);
}
template <class IO>
void Fields(IO& io, PlayerEntered& m) {
  Player(io, m.player);
}
template <class IO>
void Fields(IO& io, PlayerLeft& m) {
  io.I32(m.actor);
}
template <class IO>
void Fields(IO& io, MasterSwitched& m) {
  io.I32(m.actor);
}
template <class IO>
void Fields(IO& io, Created& m) {
  io.I32(m.viewId), io.I32(m.ownerActor), io.I32(m.creatorActor), io.Name(m.prefab), io.Vec(m.position);
  io.Rot(m.rotation), io.SmallInt(m.group, 0, 255), io.Values(m.data), io.F64(m.sentAt);
}
template <class IO>
void Fields(IO& io, Destroyed& m) {
  io.I32(m.viewId);
}
template <class IO>
void Fields(IO& io, RpcEvent& m) {
  io.I32(m.viewId), io.I32(m.sender), io.Name(m.method), io.Values(m.args), io.F64(m.sentAt);
}
template <class IO>
void Fields(IO& io, StateEvent& m) {
  io.Varint(m.viewId), io.Varint(m.sender), io.StateTime(m.sentAt), StateFields(io, m.state);
}
template <class IO>
void Fields(IO& io, RoomVisibility& m) {
  io.Bool(m.visible);
}
template <class IO>
void Fields(IO&, LeftRoom&) {}
template <class IO>
void Fields(IO& io, Disconnected& m) {
  Cause(io, m.cause);
}
template <class IO>
void Fields(IO& io, Warning& m) {
  io.Name(m.reason);
}

// Variant index <-> type byte: client messages from 1, service messages from 32.
uint8_t TypeByte(size_t index) {
  // Hello, index 0, becomes 1 and Ping becomes 2; the message at kFirstServiceIndex + 2 becomes
  // 34. IndexOfType must stay the exact inverse.
  return static_cast<uint8_t>(index < kFirstServiceIndex ? index + 1 : 32 + (index - kFirstServiceIndex));
}
std::optional<size_t> IndexOfType(uint8_t type) {
  // Type 0 and the values between the last client type and 32 belong to no message and yield none.
  if (type >= 1 && type < 1 + kFirstServiceIndex) return type - 1;
  size_t serviceCount = std::variant_size_v<Message> - kFirstServiceIndex;
  if (type >= 32 && type < 32 + serviceCount) return kFirstServiceIndex + (type - 32);
  return std::nullopt;
}

template <size_t I>
Message ReadAlternative(Reader& reader) {
  std::variant_alternative_t<I, Message> m;
  Fields(reader, m);
  return m;
}
template <size_t... I>
Message ReadByIndex(Reader& reader, size_t index, std::index_sequence<I...>) {
  using Fn = Message (*)(Reader&);
  // One reader per alternative, which turns the run-time index into a compile-time type. The index
  // is not checked here; Decode passes only what IndexOfType returned.
  static constexpr Fn table[] = {&ReadAlternative<I>...};
  return table[index](reader);
}

}  // namespace

std::optional<std::string> Encode(const Message& message, std::string* error) {
  Writer writer;
  writer.U8(kProtocolVersion);
  writer.U8(TypeByte(message.index()));
  // Fields takes a non-const reference because a Reader fills it. With a Writer it must only read,
  // or the caller's const message would change.
  std::visit([&](const auto& m) { Fields(writer, const_cast<std::decay_t<decltype(m)>&>(m)); }, message);
  // Checked only while the writer is ok, so an earlier field error keeps its own text.
  if (writer.ok() && writer.size() > SizeLimit(message)) writer.Fail("message too large");
  if (!writer.ok()) {
    if (error) *error = writer.error();
    return std::nullopt;
  }
  return writer.Take();
}

DecodeResult Decode(std::string_view bytes) {
  // The general bound comes before any parsing; the tighter one for the type has to wait until the
  // type is known.
  if (bytes.size() > kMaxMessageBytes) return {std::nullopt, "message too large"};
  Reader reader(bytes);
  uint8_t version = 0, type = 0;
  if (!reader.U8(version) || !reader.U8(type)) return {std::nullopt, reader.error()};
  if (version != kProtocolVersion) return {std::nullopt, "unknown protocol version"};
  auto index = IndexOfType(type);
  if (!index) return {std::nullopt, "unknown message type"};
  Message m = ReadByIndex(reader, *index, std::make_index_sequence<std::variant_size_v<Message>>{});
  if (!reader.ok()) return {std::nullopt, reader.error()};
  if (!reader.AtEnd()) return {std::nullopt, "trailing bytes after the message"};
  if (bytes.size() > SizeLimit(m)) return {std::nullopt, "message too large"};
  return {std::move(m), {}};
}

// A message type not named here travels reliably, so a new one that may be lost must be added.
bool IsReliable(const Message& message) {
  return !std::holds_alternative<Ping>(message) && !std::holds_alternative<Pong>(message) &&
         !std::holds_alternative<State>(message) && !std::holds_alternative<StateEvent>(message);
}

size_t SizeLimit(const Message& message) {
  // Tested first because Instantiate comes from a client and would otherwise get the general
  // client limit.
  if (std::holds_alternative<Instantiate>(message)) return kMaxInstantiateBytes;
  return FromService(message) ? kMaxMessageBytes : kMaxClientMessageBytes;
}

// Tries the fewest decimals first, with one count for all three components. (1.5, 2, 0) fails at 0
// because 1.5 rounds to 2, and passes at 1 as 15, 20, 0. A component of 0.125 gives 13 hundredths,
// which is not the same float, so the result is -1.
int FixedDecimals(const engine::Vec3& v) {
  for (int d = 0; d <= kMostDecimals; ++d) {
    bool exact = true;
    for (float c : {v.x, v.y, v.z}) {
      double scaled = static_cast<double>(c) * kScale[d];
      // Within 2^27 a varint takes at most the 4 bytes of the float it replaces.
      if (!std::isfinite(c) || std::fabs(scaled) >= kMostFixed || FromFixed(std::llround(scaled), d) != c)
        exact = false;
    }
    if (exact) return d;
  }
  return -1;
}

const char* TypeName(const Message& message) {
  static constexpr const char* names[] = {
      "Hello",     "Ping",        "JoinRandom", "JoinOrCreate", "CreateRoom",     "LeaveRoom",  "SetRoomVisible",
      "SetMaster", "Instantiate", "Destroy",    "Rpc",          "State",          "Bye",        "Welcome",
      "Refused",   "Pong",        "Joined",     "JoinFailed",   "PlayerEntered",  "PlayerLeft", "MasterSwitched",
      "Created",   "Destroyed",   "RpcEvent",   "StateEvent",   "RoomVisibility", "LeftRoom",   "Disconnected",
      "Warning"};
  // Checks only the number of names; their order must be kept equal to Message by hand.
  static_assert(std::size(names) == std::variant_size_v<Message>);
  return names[message.index()];
}

}  // namespace network::wire
