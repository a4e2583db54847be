/*
 * Runs the rooms of a relay on top of a host that carries the bytes: peers are greeted, matched
 * into rooms and held to budgets. A received message passes the peer's budgets, is decoded and
 * goes to Dispatch, which answers it here or hands it to the peer's Room; the room sends and
 * refuses through callbacks made in OnJoinOrCreate. Time-outs happen only in Advance, so the host
 * has to keep calling it. Disconnect and Refuse can destroy the Peer, so code holding a reference
 * to it returns right after them. The service is also the CreationMemory that its rooms charge.
 */
#include "platform/net/room_service.h"

#include <algorithm>
#include <cstdio>

#include "platform/net/codec.h"

namespace network {
namespace {
constexpr double kSweepInterval = 0.1;  // time-outs need no finer grain
constexpr double kAddressSweepInterval = 10;
}  // namespace

// State of one link, from OnConnect until OnDisconnect or DropPeer erases it. It is defined here,
// so code that destroys a Peer, such as the service's destructor, has to be in this file too.
struct RoomService::Peer {
  Peer(PeerId peerId, double now, const FairUse& f)
      : id(peerId),
        connectedAt(now),
        lastHeard(now),
        messages(f.messagesPerSecond, f.messageBurst),
        bytes(f.bytesPerSecond, f.byteBurst),
        joins(f.joinsPerSecond, f.joinBurst),
        strikes(f.strikesPerSecond, f.strikeBurst) {}
  PeerId id = 0;
  uint32_t address = 0;
  bool greeted = false;
  std::string gameVersion;
  std::string nickName;
  double connectedAt = 0;
  // Renewed by decoded messages only: what the budgets drop or the decoder rejects does not keep a
  // peer from timing out.
  double lastHeard = 0;
  // Its room while it is a member (null: in none); a room with members is never removed.
  Room* room = nullptr;
  // Its number in `room`, meaningful only while `room` is set; EnterRoom sets both and LeaveRoom
  // clears both.
  int actor = 0;
  RateBudget messages, bytes, joins, strikes;
  bool warned = false;
  int dropped = 0;  // messages over the budget since the warning
};

RoomService::RoomService(Config config, Host& host)
    : config_(std::move(config)), host_(host), log_([this](const std::string& line) { host_.Log(line); }) {}
RoomService::~RoomService() = default;

// The peer starts ungreeted with full budgets, and both time-outs count from `now`. An address of
// 0 means a peer inside the process.
void RoomService::OnConnect(PeerId peer, double now, uint32_t address) {
  auto p = std::make_unique<Peer>(peer, now, config_.fairUse);
  p->address = address;
  peers_[peer] = std::move(p);
}

void RoomService::OnReceive(PeerId peer, std::string_view bytes, double now) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  Peer& p = *it->second;
  // Kept for the rooms' refuse callback, which is given no time of its own.
  now_ = now;
  if (p.warned && p.messages.Full(now)) p.warned = false, p.dropped = 0;  // it has calmed down
  // The budgets come before decoding, so a flood costs no parsing. The message token is spent even
  // when the bytes then fall short, and a message larger than the byte burst never passes, since
  // the bucket holds no more than that.
  if (!p.messages.Take(now) || !p.bytes.Take(now, static_cast<double>(bytes.size()))) return OverBudget(p, now);
  auto decoded = wire::Decode(bytes);
  if (!decoded) {
    if (!p.greeted)
      return Disconnect(peer, wire::Refused{DisconnectCause::Other, "bad message"}, "bad message before the greeting",
                        now);
    return Refuse(p, "bad message: " + decoded.error, true, now);
  }
  // Before the greeting an unreliable message does not count as a sign of life, in line with
  // Dispatch, which ignores it.
  if (p.greeted || wire::IsReliable(*decoded.message)) p.lastHeard = now;
  Dispatch(p, *decoded.message, now);
}

// The host reports that the link is gone, so unlike DropPeer this does not call Close. For a peer
// the service dropped itself it finds nothing and does nothing.
void RoomService::OnDisconnect(PeerId peer, double) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  LeaveRoom(*it->second);
  if (it->second->greeted) --greeted_;
  peers_.erase(it);
}

void RoomService::Advance(double now) {
  if (now < nextSweep_) return;
  nextSweep_ = now + kSweepInterval;
  // The ids are collected first because Disconnect erases from peers_, which would break the loop
  // over it. A peer that is both silent and ungreeted lands in one list only.
  std::vector<PeerId> silent, mute;
  for (auto& [id, p] : peers_) {
    if (now - p->lastHeard > config_.peerTimeout)
      silent.push_back(id);
    else if (!p->greeted && now - p->connectedAt > config_.greetingTimeout)
      mute.push_back(id);
  }
  std::sort(silent.begin(), silent.end());  // in the order they came, whatever the table's
  std::sort(mute.begin(), mute.end());
  for (PeerId id : silent) Disconnect(id, wire::Disconnected{DisconnectCause::ServerTimeout}, "silent", now);
  // The greeting may have been lost on the way: a time-out, which a client answers by trying again.
  for (PeerId id : mute) Disconnect(id, wire::Disconnected{DisconnectCause::ServerTimeout}, "no greeting in time", now);
  if (now >= nextAddressSweep_) {
    nextAddressSweep_ = now + kAddressSweepInterval;
    // A full bucket behaves just like a new one, so forgetting it gives the address nothing extra,
    // and the table keeps only addresses that joined recently.
    for (auto it = addressJoins_.begin(); it != addressJoins_.end();)
      it = it->second.Full(now) ? addressJoins_.erase(it) : std::next(it);
  }
}

const Room* RoomService::FindRoom(const std::string& gameVersion, const std::string& name) const {
  auto it = rooms_.find({gameVersion, name});
  return it == rooms_.end() ? nullptr : it->second.get();
}

void RoomService::Dispatch(Peer& peer, const wire::Message& message, double now) {
  if (auto hello = std::get_if<wire::Hello>(&message)) return OnHello(peer, *hello, now);
  // A link that does not greet first is not one of our clients. Only the ordered channel
  // proves it: a probe on the other channel may overtake the greeting, and is ignored.
  if (!peer.greeted && !wire::IsReliable(message)) return;
  // What is left here came on the ordered channel, where the greeting would have arrived first.
  if (!peer.greeted)
    return Disconnect(peer.id, wire::Refused{DisconnectCause::Other, "message before the greeting"},
                      "message before the greeting", now);
  if (std::holds_alternative<wire::Ping>(message))
    return SendTo(peer.id, wire::Pong{std::get<wire::Ping>(message).clientTime, now});
  if (std::holds_alternative<wire::Bye>(message)) return DropPeer(peer.id);

  // The three join requests test this before MayJoin, so asking from inside a room costs no join
  // token.
  bool inRoom = RoomOf(peer) != nullptr;
  if (auto m = std::get_if<wire::JoinRandom>(&message)) {
    if (inRoom) return SendTo(peer.id, wire::JoinFailed{true, error::kInvalidOperation, "already in a room"});
    if (!MayJoin(peer, true, now)) return;
    return OnJoinRandom(peer, *m, now);
  }
  if (auto m = std::get_if<wire::JoinOrCreate>(&message)) {
    if (inRoom) return SendTo(peer.id, wire::JoinFailed{false, error::kInvalidOperation, "already in a room"});
    if (!MayJoin(peer, false, now)) return;
    return OnJoinOrCreate(peer, m->roomName, m->options, true, now);
  }
  if (auto m = std::get_if<wire::CreateRoom>(&message)) {
    if (inRoom) return SendTo(peer.id, wire::JoinFailed{false, error::kInvalidOperation, "already in a room"});
    if (!MayJoin(peer, false, now)) return;
    // Only CreateRoom gets a generated name for an empty one; it also never joins an existing
    // room, hence the false.
    return OnJoinOrCreate(peer, m->roomName.empty() ? NewRoomName() : m->roomName, m->options, false, now);
  }
  if (std::holds_alternative<wire::LeaveRoom>(message)) {
    if (!inRoom) return Refuse(peer, "leave outside a room", false, now);
    LeaveRoom(peer);
    return SendTo(peer.id, wire::LeftRoom{});
  }
  // Tested before the room look-up, so that it is a strike in or out of a room; below, a message
  // outside a room is refused without one.
  if (wire::FromService(message))
    return Refuse(peer, std::string("service message from a client: ") + wire::TypeName(message), true, now);
  Room* room = RoomOf(peer);
  if (!room) return Refuse(peer, std::string("room message outside a room: ") + wire::TypeName(message), false, now);
  // The room reports refusals through its callback; their strikes are counted once it is
  // done, since a strike may drop the peer and with it change the room.
  roomStrikes_ = 0;
  room->Handle(peer.actor, message, now);
  // Copied because `peer` dies with its table entry. The loop takes one strike token per refusal
  // and looks the id up before each use of the reference.
  PeerId id = peer.id;
  for (int n = roomStrikes_; n > 0 && peers_.count(id); --n)
    if (!peer.strikes.Take(now))
      return Disconnect(id, wire::Disconnected{DisconnectCause::Other}, "too many refused messages", now);
}

// An empty appId in the configuration accepts any client, and a maxUsers of 0 sets no limit. With
// maxUsers 100 and greeted_ at 100, the next greeting is refused. Both refusals pass an empty
// reason, which Disconnect does not log.
void RoomService::OnHello(Peer& peer, const wire::Hello& m, double now) {
  if (peer.greeted) return Refuse(peer, "second greeting", true, now);
  if (!config_.appId.empty() && m.appId != config_.appId)
    return Disconnect(peer.id, wire::Refused{DisconnectCause::Other, "invalid application id"}, "", now);
  if (config_.maxUsers > 0 && greeted_ >= config_.maxUsers)
    return Disconnect(peer.id, wire::Refused{DisconnectCause::MaxUsersReached, "too many users"}, "", now);
  peer.greeted = true;
  // Counts peers whose `greeted` is set; DropPeer and OnDisconnect take it back under the same
  // flag, so the two must change together.
  ++greeted_;
  peer.gameVersion = m.gameVersion;
  peer.nickName = m.nickName;
  SendTo(peer.id, wire::Welcome{now, config_.region});
}

bool RoomService::MayJoin(Peer& peer, bool random, double now) {
  // The peer's own token goes first: it is spent even if the address then refuses, but a peer
  // without tokens takes none from others at its address.
  if (peer.joins.Take(now) && AddressMayJoin(peer.address, now)) return true;
  SendTo(peer.id, wire::JoinFailed{random, error::kInvalidOperation, "joining too often"});
  log_.Line("peer " + std::to_string(peer.id) + ": refused: joining too often", now);
  ++refusals_;
  return false;
}

// Peers inside the process have no address, and only the budget of their own.
bool RoomService::AddressMayJoin(uint32_t address, double now) {
  if (address == 0) return true;
  const FairUse& f = config_.fairUse;
  // Makes a full bucket for a new address and leaves an existing one as it is.
  auto it = addressJoins_.try_emplace(address, f.addressJoinsPerSecond, f.addressJoinBurst).first;
  return it->second.Take(now);
}

// Candidates keep the order of order_, which is that of creation. Admits also checks that the
// member list with this nick name still fits a Joined message, so a room with free places can be
// passed over.
void RoomService::OnJoinRandom(Peer& peer, const wire::JoinRandom& m, double now) {
  std::vector<Room*> open;
  for (Room* r : order_)
    if (r->GameVersion() == peer.gameVersion && r->Visible() && r->Admits(peer.nickName) &&
        (m.expectedMaxPlayers == 0 || r->MaxPlayers() == m.expectedMaxPlayers))
      open.push_back(r);
  if (open.empty()) return SendTo(peer.id, wire::JoinFailed{true, error::kNoRandomMatchFound, "no match found"});

  Room* chosen = open.front();
  if (m.mode == MatchmakingMode::FillRoom) {
    // Only a strictly fuller room replaces the choice, so the oldest wins a tie: of rooms with 3,
    // 5 and 5 players the second is taken.
    for (Room* r : open)
      if (r->PlayerCount() > chosen->PlayerCount()) chosen = r;
  } else {
    // Takes the open rooms in turn: with the cursor at 7 and 3 rooms open, index 1 is taken and
    // the cursor moves to 8. It is shared by all requests, whatever their filter.
    chosen = open[serialCursor_++ % open.size()];
  }
  EnterRoom(peer, *chosen, now);
}

void RoomService::OnJoinOrCreate(Peer& peer, const std::string& name, const RoomOptions& options, bool mayJoin,
                                 double now) {
  // The game version is part of the key, so the same name in two versions means two separate
  // rooms.
  auto key = std::make_pair(peer.gameVersion, name);
  if (auto it = rooms_.find(key); it != rooms_.end()) {
    if (!mayJoin) return SendTo(peer.id, wire::JoinFailed{false, error::kGameIdAlreadyExists, "room exists"});
    if (!it->second->Admits(peer.nickName))
      return SendTo(peer.id, wire::JoinFailed{false, error::kGameFull, "room is full"});
    return EnterRoom(peer, *it->second, now);
  }
  auto emit = [this](const std::vector<PeerId>& to, const wire::Message& msg) { SendToAll(to, msg); };
  // Runs inside Room::Handle, so it only counts the strike. Disconnecting here could destroy the
  // room while it is still working.
  auto refuse = [this, shown = Quoted(name)](int actor, const std::string& why, bool strike) {
    ++refusals_;
    if (strike) ++roomStrikes_;
    log_.Line("room " + shown + ", actor " + std::to_string(actor) + ": refused: " + why, now_);
  };
  CreationMemory& memory = *this;
  auto room = std::make_unique<Room>(name, peer.gameVersion, options, emit, refuse, config_.room, &memory);
  // order_ holds a bare pointer and rooms_ owns the room. Moving the unique_ptr does not move the
  // Room, so the pointer and `ref` stay valid.
  order_.push_back(room.get());
  Room& ref = *room;
  rooms_[key] = std::move(room);
  EnterRoom(peer, ref, now);
}

// Join itself sends Joined, the live creations and the news to the others, so only a failure is
// answered here.
void RoomService::EnterRoom(Peer& peer, Room& room, double now) {
  int actor = room.Join(peer.id, peer.nickName, now);
  if (actor == 0) return SendTo(peer.id, wire::JoinFailed{false, error::kGameFull, "room is full"});
  peer.room = &room;
  peer.actor = actor;
}

void RoomService::LeaveRoom(Peer& peer) {
  Room* room = RoomOf(peer);
  if (!room) return;
  room->Leave(peer.actor);
  peer.room = nullptr;
  peer.actor = 0;
  // The erase from rooms_ comes last, because it destroys the room whose version and name make up
  // the key. The room's destructor then releases the memory of room-owned creations that outlived
  // their creators.
  if (room->Empty()) {
    order_.erase(std::remove(order_.begin(), order_.end(), room), order_.end());
    rooms_.erase({room->GameVersion(), room->Name()});
  }
}

Room* RoomService::RoomOf(const Peer& peer) const { return peer.room; }

std::string RoomService::NewRoomName() {
  // A name in the form of a GUID, unique within this service; splitmix64 spreads the counter.
  auto mix = [](uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  };
  // The mixing maps different inputs to different outputs and the text shows all 64 bits of `a`,
  // so names repeat only if the counter wraps. The text takes 36 characters and a terminator.
  uint64_t n = ++roomCounter_;
  uint64_t a = mix(n), b = mix(n ^ 0x5bd1e995ull);
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

void RoomService::SendTo(PeerId peer, const wire::Message& message) { SendToAll({peer}, message); }

void RoomService::SendToAll(const std::vector<PeerId>& peers, const wire::Message& message) {
  std::string error;
  // Encoded once for all recipients; if it fails, none of them gets the message and the log says
  // why.
  auto bytes = wire::Encode(message, &error);
  if (!bytes) return host_.Log(std::string("cannot encode ") + wire::TypeName(message) + ": " + error);
  auto state = std::get_if<wire::StateEvent>(&message);
  Delivery delivery = wire::IsReliable(message) ? Delivery::Reliable : Delivery::Unreliable;
  Supersedes latest = state ? Supersedes{static_cast<uint32_t>(state->viewId), state->sentAt} : Supersedes{};
  // A state update goes through SendToMany even for one peer, because only that call carries its
  // view id and send time.
  if (peers.size() == 1 && !state) return host_.Send(peers[0], std::move(*bytes), delivery);
  host_.SendToMany(peers, *bytes, delivery, latest);
}

void RoomService::Refuse(Peer& peer, const std::string& why, bool strike, double now) {
  ++refusals_;
  log_.Line("peer " + std::to_string(peer.id) + ": refused: " + why, now);
  // With a burst of 3 and no time to refill, three strikes pass and the fourth disconnects.
  // Refusals without a strike are logged and counted but cost nothing.
  if (strike && !peer.strikes.Take(now))
    Disconnect(peer.id, wire::Disconnected{DisconnectCause::Other}, "too many refused messages", now);
}

// The first message over the budget earns the warning and is not counted. With
// droppedBeforeDisconnect at 100, the hundredth one after it disconnects, unless the message
// bucket fills up in between and OnReceive clears the warning.
void RoomService::OverBudget(Peer& peer, double now) {
  ++refusals_;
  if (!peer.warned) {
    peer.warned = true;
    peer.dropped = 0;
    log_.Line("peer " + std::to_string(peer.id) + ": over its fair-use budget, warned", now);
    SendTo(peer.id, wire::Warning{"over the fair-use budget: messages are dropped"});
    return;
  }
  if (++peer.dropped >= config_.fairUse.droppedBeforeDisconnect)
    Disconnect(peer.id, wire::Disconnected{DisconnectCause::Other}, "kept over its fair-use budget", now);
}

// The goodbye is sent before DropPeer closes the link. The peer is passed by id, since its record
// is gone when this returns.
void RoomService::Disconnect(PeerId peer, const wire::Message& goodbye, const std::string& why, double now) {
  if (!why.empty()) log_.Line("peer " + std::to_string(peer) + ": disconnected: " + why, now);
  SendTo(peer, goodbye);
  DropPeer(peer);
}

void RoomService::DropPeer(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  LeaveRoom(*it->second);
  if (it->second->greeted) --greeted_;
  // Erased before Close, so an OnDisconnect that the host may report in answer finds no peer and
  // does not lower greeted_ twice.
  peers_.erase(it);
  host_.Close(peer);
}

// The account is the source address. Peers without one share account 0, which counts towards the
// total but has no limit of its own.
uint64_t RoomService::AccountOf(PeerId peer) const {
  auto it = peers_.find(peer);
  return it == peers_.end() ? 0 : it->second->address;
}

// Nothing is charged until both bounds hold. With a limit of 1000 per address and 900 in use, 200
// more are refused and the 900 stay.
bool RoomService::Reserve(uint64_t account, size_t bytes) {
  if (creationBytes_ + bytes > config_.creationMemory) return false;
  if (account != 0) {
    size_t& mine = creationBytesOf_[account];
    if (mine + bytes > config_.creationMemoryPerAddress) {
      // The look-up above created an entry for a new address; without this a refusal would leave
      // an empty one behind.
      if (mine == 0) creationBytesOf_.erase(account);
      return false;
    }
    mine += bytes;
  }
  creationBytes_ += bytes;
  return true;
}

// Has to be given the account and size that Reserve accepted, as the sums are unsigned and would
// wrap. Room stores both per creation, so a release is right even after the creator has left.
void RoomService::Release(uint64_t account, size_t bytes) {
  creationBytes_ -= bytes;
  if (account == 0) return;
  auto it = creationBytesOf_.find(account);
  if (it != creationBytesOf_.end() && (it->second -= bytes) == 0) creationBytesOf_.erase(it);
}

}  // namespace network
