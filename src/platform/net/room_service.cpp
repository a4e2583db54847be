#include "platform/net/room_service.h"

#include <algorithm>
#include <cstdio>

#include "platform/net/codec.h"

namespace network {

struct RoomService::Peer {
  PeerId id = 0;
  bool greeted = false;
  std::string gameVersion;
  std::string nickName;
  double lastHeard = 0;
  std::pair<std::string, std::string> roomKey;  // empty name: in no room
  int actor = 0;
};

RoomService::RoomService(Config config, Host& host) : config_(std::move(config)), host_(host) {}
RoomService::~RoomService() = default;

void RoomService::OnConnect(PeerId peer, double now) {
  auto p = std::make_unique<Peer>();
  p->id = peer;
  p->lastHeard = now;
  peers_[peer] = std::move(p);
}

void RoomService::OnReceive(PeerId peer, std::string_view bytes, double now) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  auto decoded = wire::Decode(bytes);
  if (!decoded) return Refuse(peer, "bad message: " + decoded.error);
  Peer& p = *it->second;
  p.lastHeard = now;
  Dispatch(p, *decoded.message, now);
}

void RoomService::OnDisconnect(PeerId peer, double) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  LeaveRoom(*it->second);
  peers_.erase(it);
}

void RoomService::Advance(double now) {
  std::vector<PeerId> silent;
  for (auto& [id, p] : peers_)
    if (now - p->lastHeard > config_.peerTimeout) silent.push_back(id);
  for (PeerId id : silent) {
    SendTo(id, wire::Disconnected{DisconnectCause::ServerTimeout});
    DropPeer(id);
  }
}

const Room* RoomService::FindRoom(const std::string& gameVersion, const std::string& name) const {
  auto it = rooms_.find({gameVersion, name});
  return it == rooms_.end() ? nullptr : it->second.get();
}

void RoomService::Dispatch(Peer& peer, const wire::Message& message, double now) {
  if (auto hello = std::get_if<wire::Hello>(&message)) return OnHello(peer, *hello, now);
  if (!peer.greeted) return Refuse(peer.id, "message before the greeting");
  if (std::holds_alternative<wire::Ping>(message))
    return SendTo(peer.id, wire::Pong{std::get<wire::Ping>(message).clientTime, now});
  if (std::holds_alternative<wire::Bye>(message)) return DropPeer(peer.id);

  bool inRoom = RoomOf(peer) != nullptr;
  if (auto m = std::get_if<wire::JoinRandom>(&message)) {
    if (inRoom) return SendTo(peer.id, wire::JoinFailed{true, error::kInvalidOperation, "already in a room"});
    return OnJoinRandom(peer, *m, now);
  }
  if (auto m = std::get_if<wire::JoinOrCreate>(&message)) {
    if (inRoom) return SendTo(peer.id, wire::JoinFailed{false, error::kInvalidOperation, "already in a room"});
    return OnJoinOrCreate(peer, m->roomName, m->options, true, now);
  }
  if (auto m = std::get_if<wire::CreateRoom>(&message)) {
    if (inRoom) return SendTo(peer.id, wire::JoinFailed{false, error::kInvalidOperation, "already in a room"});
    return OnJoinOrCreate(peer, m->roomName.empty() ? NewRoomName() : m->roomName, m->options, false, now);
  }
  if (std::holds_alternative<wire::LeaveRoom>(message)) {
    if (!inRoom) return Refuse(peer.id, "leave outside a room");
    LeaveRoom(peer);
    return SendTo(peer.id, wire::LeftRoom{});
  }
  if (wire::FromService(message))
    return Refuse(peer.id, std::string("service message from a client: ") + wire::TypeName(message));
  if (Room* room = RoomOf(peer)) return room->Handle(peer.actor, message, now);
  Refuse(peer.id, std::string("room message outside a room: ") + wire::TypeName(message));
}

void RoomService::OnHello(Peer& peer, const wire::Hello& m, double now) {
  if (peer.greeted) return Refuse(peer.id, "second greeting");
  if (!config_.appId.empty() && m.appId != config_.appId) {
    SendTo(peer.id, wire::Refused{DisconnectCause::Other, "invalid application id"});
    return DropPeer(peer.id);
  }
  auto greeted = std::count_if(peers_.begin(), peers_.end(), [](auto& kv) { return kv.second->greeted; });
  if (config_.maxUsers > 0 && greeted >= config_.maxUsers) {
    SendTo(peer.id, wire::Refused{DisconnectCause::MaxUsersReached, "too many users"});
    return DropPeer(peer.id);
  }
  peer.greeted = true;
  peer.gameVersion = m.gameVersion;
  peer.nickName = m.nickName;
  SendTo(peer.id, wire::Welcome{now, config_.region});
}

void RoomService::OnJoinRandom(Peer& peer, const wire::JoinRandom& m, double now) {
  std::vector<Room*> open;
  for (Room* r : order_)
    if (r->GameVersion() == peer.gameVersion && r->Visible() && !r->Full() &&
        (m.expectedMaxPlayers == 0 || r->MaxPlayers() == m.expectedMaxPlayers))
      open.push_back(r);
  if (open.empty()) return SendTo(peer.id, wire::JoinFailed{true, error::kNoRandomMatchFound, "no match found"});

  Room* chosen = open.front();
  if (m.mode == MatchmakingMode::FillRoom) {
    for (Room* r : open)
      if (r->PlayerCount() > chosen->PlayerCount()) chosen = r;
  } else {
    chosen = open[serialCursor_++ % open.size()];
  }
  EnterRoom(peer, *chosen, now);
}

void RoomService::OnJoinOrCreate(Peer& peer, const std::string& name, const RoomOptions& options, bool mayJoin,
                                 double now) {
  auto key = std::make_pair(peer.gameVersion, name);
  if (auto it = rooms_.find(key); it != rooms_.end()) {
    if (!mayJoin) return SendTo(peer.id, wire::JoinFailed{false, error::kGameIdAlreadyExists, "room exists"});
    if (it->second->Full()) return SendTo(peer.id, wire::JoinFailed{false, error::kGameFull, "room is full"});
    return EnterRoom(peer, *it->second, now);
  }
  auto emit = [this](PeerId to, const wire::Message& msg) { SendTo(to, msg); };
  auto refuse = [this, name](int actor, const std::string& why) {
    ++refusals_;
    host_.Log("room " + name + ", actor " + std::to_string(actor) + ": refused: " + why);
  };
  auto room = std::make_unique<Room>(name, peer.gameVersion, options, emit, refuse);
  order_.push_back(room.get());
  Room& ref = *room;
  rooms_[key] = std::move(room);
  EnterRoom(peer, ref, now);
}

void RoomService::EnterRoom(Peer& peer, Room& room, double now) {
  int actor = room.Join(peer.id, peer.nickName, now);
  if (actor == 0) return SendTo(peer.id, wire::JoinFailed{false, error::kGameFull, "room is full"});
  peer.roomKey = {room.GameVersion(), room.Name()};
  peer.actor = actor;
}

void RoomService::LeaveRoom(Peer& peer) {
  Room* room = RoomOf(peer);
  if (!room) return;
  room->Leave(peer.actor);
  auto key = peer.roomKey;
  peer.roomKey = {};
  peer.actor = 0;
  if (room->Empty()) {
    order_.erase(std::remove(order_.begin(), order_.end(), room), order_.end());
    rooms_.erase(key);
  }
}

Room* RoomService::RoomOf(const Peer& peer) const {
  if (peer.actor == 0) return nullptr;
  auto it = rooms_.find(peer.roomKey);
  return it == rooms_.end() ? nullptr : it->second.get();
}

std::string RoomService::NewRoomName() {
  // A name in the form of a GUID, unique within this service; splitmix64 spreads the counter.
  auto mix = [](uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  };
  uint64_t n = ++roomCounter_;
  uint64_t a = mix(n), b = mix(n ^ 0x5bd1e995ull);
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

void RoomService::SendTo(PeerId peer, const wire::Message& message) {
  std::string error;
  auto bytes = wire::Encode(message, &error);
  if (!bytes) return host_.Log(std::string("cannot encode ") + wire::TypeName(message) + ": " + error);
  host_.Send(peer, std::move(*bytes), wire::IsReliable(message) ? Delivery::Reliable : Delivery::Unreliable);
}

void RoomService::Refuse(PeerId peer, const std::string& why) {
  ++refusals_;
  host_.Log("peer " + std::to_string(peer) + ": refused: " + why);
}

void RoomService::DropPeer(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  LeaveRoom(*it->second);
  peers_.erase(it);
  host_.Close(peer);
}

}  // namespace network
