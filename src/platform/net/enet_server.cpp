#include "platform/net/enet_server.h"

#include <enet/enet.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/enet_common.h"

namespace network {
namespace {

constexpr size_t kMostPeers = ENET_PROTOCOL_MAXIMUM_PEER_ID;
// Peer slots beyond the user limit, so that the peers over it still hear why they are refused.
constexpr size_t kSpareSlots = 32;
constexpr int kMaxEventsPerPoll = 4096;  // then the time-outs run, even under a flood
constexpr size_t kMostSources = 16384;   // connect budgets kept; idle ones are forgotten first
constexpr double kSourceMemory = 10;     // seconds an idle source's budget is kept
constexpr double kHandshakeSweep = 0.25;

// The server whose host is being serviced on this thread (ENet's intercept has no context).
thread_local EnetServer* polling = nullptr;

std::string AddressText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(address.port);
}

PeerId IdOf(const ENetPeer* peer) { return reinterpret_cast<uintptr_t>(peer->data); }

// Bytes waiting for the peer inside ENet: not yet sent, or sent and not yet acknowledged.
size_t QueuedBytes(ENetPeer* peer) {
  size_t total = 0;
  for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands})
    for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it))
      total += reinterpret_cast<ENetOutgoingCommand*>(it)->fragmentLength;
  return total;
}

bool Handshaking(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

}  // namespace

// Messages held for one peer until the next tick.
struct EnetServer::Link {
  // Of the newest unreliable messages, so many are looked through for one with the key of a
  // newer one (a tick holds a handful per peer; beyond that, both go).
  static constexpr size_t kLatestScan = 32;

  ENetPeer* peer = nullptr;
  std::vector<std::string> reliable;  // batches, in order
  struct Held {
    std::shared_ptr<const std::string> bytes;  // shared by every peer of a fan-out
    uint64_t key;                              // 0: supersedes nothing
  };
  std::vector<Held> unreliable;  // in order
  bool closing = false;

  void HoldLatest(std::shared_ptr<const std::string> bytes, uint64_t key) {
    size_t stop = unreliable.size() > kLatestScan ? unreliable.size() - kLatestScan : 0;
    for (size_t i = unreliable.size(); i-- > stop;)
      if (unreliable[i].key == key) return void(unreliable[i].bytes = std::move(bytes));
    unreliable.push_back({std::move(bytes), key});
  }
};

// Datagrams to no peer carry connect requests: each source address has a budget of them.
int InterceptDatagram(ENetHost* host, ENetEvent*) {
  EnetServer* server = polling;
  if (!server || host->receivedDataLength < 2) return 0;
  unsigned peerField = (unsigned{host->receivedData[0]} << 8) | host->receivedData[1];
  if ((peerField & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return 0;
  return server->AdmitConnect(host->receivedAddress.host, host->receivedAddress.port) ? 0 : 1;
}

EnetServer::EnetServer(Config config, Clock clock, LogSink log)
    : config_(std::move(config)),
      clock_(std::move(clock)),
      log_(std::move(log)),
      limitedLog_([this](const std::string& line) { log_(line); }) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, config_.bindAddress.c_str()) != 0)
    throw std::invalid_argument("not an IPv4 address: " + config_.bindAddress);
  address.port = config_.port;
  if (!enet::InitialiseEnet()) throw std::runtime_error("ENet did not start");
  size_t users = static_cast<size_t>(std::max(0, config_.service.maxUsers));
  size_t slots = users == 0 ? kMostPeers : std::min(kMostPeers, users + kSpareSlots);
  host_ = enet_host_create(&address, slots, enet::kChannelCount, 0, 0);
  if (!host_)
    throw std::runtime_error("cannot bind UDP " + config_.bindAddress + ":" + std::to_string(config_.port));
  host_->maximumPacketSize = enet::kMaxPacketBytes;
  host_->duplicatePeers = std::max<size_t>(1, config_.peersPerAddress);
  host_->intercept = InterceptDatagram;
  ENetAddress bound{};
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  RoomService::Host& self = *this;  // the base is private: converted here, inside the class
  service_ = std::make_unique<RoomService>(config_.service, self);
}

EnetServer::~EnetServer() {
  for (auto& [id, link] : links_) enet_peer_disconnect_now(link->peer, enet::kClosedByService);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

void EnetServer::Poll(int waitMs) {
  double now = clock_();
  if (nextTick_ == 0) nextTick_ = now;
  int untilTick = static_cast<int>(std::ceil(std::max(0.0, nextTick_ - now) * 1000));
  int wait = std::clamp(waitMs, 0, untilTick);
  ENetEvent event;
  polling = this;
  for (int n = 0; n < kMaxEventsPerPoll; ++n) {
    int got = enet_host_service(host_, &event, n == 0 ? static_cast<enet_uint32>(wait) : 0);
    if (got < 0) log_("ENet service failed");
    if (got <= 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer, event.data); break;
      case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(event.peer, {reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  polling = nullptr;
  now = clock_();
  service_->Advance(now);
  ResetStalledHandshakes(now);
  if (now >= nextTick_) {
    Tick();
    double interval = 1 / std::max(1.0, config_.tickRate);
    nextTick_ += interval;
    if (nextTick_ <= now) nextTick_ = now + interval;
  }
}

WireStats EnetServer::Sent() const { return {host_->totalSentData, host_->totalSentPackets}; }

bool EnetServer::AdmitConnect(uint32_t ip, uint16_t port) {
  double now = clock_();
  uint64_t key = (uint64_t{ip} << 16) | port;
  auto it = sources_.find(key);
  if (it == sources_.end()) {
    if (sources_.size() >= kMostSources)
      std::erase_if(sources_, [now](const auto& kv) { return now - kv.second.lastSeen > kSourceMemory; });
    if (sources_.size() >= kMostSources) return false;  // a flood from everywhere: wait it out
    it = sources_.emplace(key, Source{RateBudget(config_.connectsPerSecond, config_.connectBurst), now}).first;
  }
  it->second.lastSeen = now;
  if (it->second.connects.Take(now)) return true;
  ENetAddress from{ip, port};
  limitedLog_.Line("turned away a connect request from " + AddressText(from) + ": too many", now);
  return false;
}

// A handshake that a client does not complete holds a slot of the peer table: reset after
// the time a client has to greet.
void EnetServer::ResetStalledHandshakes(double now) {
  if (now < nextHandshakeSweep_) return;
  nextHandshakeSweep_ = now + kHandshakeSweep;
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
    if (!Handshaking(*peer)) {
      handshakes_.erase(peer);
      continue;
    }
    auto [it, added] = handshakes_.emplace(peer, Handshake{peer->connectID, now});
    if (!added && it->second.connectId != peer->connectID) it->second = {peer->connectID, now};  // another one
    else if (!added && now - it->second.since > config_.service.greetingTimeout) {
      limitedLog_.Line("reset a handshake from " + AddressText(peer->address) + " that did not complete", now);
      enet_peer_reset(peer);
      handshakes_.erase(it);
    }
  }
}

void EnetServer::OnConnect(ENetPeer* peer, uint32_t word) {
  std::string from = AddressText(peer->address);
  if (word != enet::kConnectWord || peer->channelCount < enet::kChannelCount) {
    limitedLog_.Line("turned away " + from + ": not this protocol", clock_());
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, enet::kClosedByService);
    return;
  }
  PeerId id = nextPeer_++;
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  enet::ConfigureLink(peer);
  auto link = std::make_unique<Link>();
  link->peer = peer;
  links_[id] = std::move(link);
  limitedLog_.Line("connect: peer " + std::to_string(id) + " from " + from, clock_());
  service_->OnConnect(id, clock_());
}

void EnetServer::OnReceive(ENetPeer* peer, std::string_view bytes) {
  PeerId id = IdOf(peer);
  if (!links_.count(id)) return;
  std::vector<std::string_view> messages;
  if (!wire::SplitBatch(bytes, messages)) messages = {bytes};  // the decoder gives the reason
  double now = clock_();
  for (auto m : messages) {
    if (!links_.count(id)) return;  // dropped by an earlier message of the batch
    service_->OnReceive(id, m, now);
  }
}

void EnetServer::OnDisconnect(ENetPeer* peer) {
  PeerId id = IdOf(peer);
  peer->data = nullptr;
  if (!links_.erase(id)) return;
  std::string room;
  if (auto it = roomOf_.find(id); it != roomOf_.end()) {
    room = ", left room \"" + it->second + "\"";
    roomOf_.erase(it);
  }
  limitedLog_.Line("disconnect: peer " + std::to_string(id) + room, clock_());
  service_->OnDisconnect(id, clock_());
}

void EnetServer::Tick() {
  std::vector<PeerId> stalled;
  for (auto& [id, link] : links_) {
    if (link->reliable.empty() && link->unreliable.empty()) continue;
    FlushLink(id, *link);
    if (QueuedBytes(link->peer) > config_.maxQueuedBytes) stalled.push_back(id);
  }
  enet_host_flush(host_);
  for (PeerId id : stalled) {
    auto it = links_.find(id);
    limitedLog_.Line("dropped: peer " + std::to_string(id) + ": more than " + std::to_string(config_.maxQueuedBytes) +
                         " bytes queued for it (it does not keep up)",
                     clock_());
    enet_peer_disconnect_now(it->second->peer, enet::kClosedByService);
    it->second->peer->data = nullptr;
    links_.erase(it);
    roomOf_.erase(id);
    service_->OnDisconnect(id, clock_());
  }
}

void EnetServer::FlushLink(PeerId, Link& link) {
  for (const auto& batch : link.reliable) enet::PutPacket(link.peer, batch, Delivery::Reliable);
  std::vector<std::string_view> unreliable;
  unreliable.reserve(link.unreliable.size());
  for (const auto& held : link.unreliable) unreliable.push_back(*held.bytes);
  enet::PutBatched(link.peer, unreliable, Delivery::Unreliable);
  link.reliable.clear();
  link.unreliable.clear();
  if (link.closing) enet_peer_disconnect_later(link.peer, enet::kClosedByService);
}

void EnetServer::Send(PeerId id, std::string bytes, Delivery delivery) {
  auto it = links_.find(id);
  if (it == links_.end()) return;
  LogOutgoing(id, bytes);
  Link& link = *it->second;
  // A time probe's answer leaves at once: a wait at the relay would read as a longer trip.
  if (bytes.size() >= 2 && static_cast<wire::Type>(bytes[1]) == wire::Type::Pong) {
    return enet::PutBatched(link.peer, {bytes}, Delivery::Unreliable);
  }
  if (delivery == Delivery::Unreliable)
    return link.unreliable.push_back({std::make_shared<const std::string>(std::move(bytes)), 0});
  Hold(link, bytes);
}

void EnetServer::Hold(Link& link, const std::string& reliable) {
  if (link.reliable.empty() || link.reliable.back().size() + wire::FramedSize(reliable.size()) > enet::kMaxPacketBytes)
    link.reliable.emplace_back();
  wire::AppendToBatch(link.reliable.back(), reliable);
}

void EnetServer::SendLatest(PeerId id, std::string bytes, uint64_t key) {
  if (auto it = links_.find(id); it != links_.end())
    it->second->HoldLatest(std::make_shared<const std::string>(std::move(bytes)), key);
}

// A room's fan-out: the bytes are held once, shared by every receiver.
void EnetServer::SendToMany(const std::vector<PeerId>& peers, const std::string& bytes, Delivery delivery,
                            uint64_t latestKey) {
  if (delivery == Delivery::Reliable && !latestKey) {
    for (PeerId p : peers) Send(p, bytes, delivery);
    return;
  }
  auto shared = std::make_shared<const std::string>(bytes);
  for (PeerId p : peers)
    if (auto it = links_.find(p); it != links_.end()) {
      if (latestKey) it->second->HoldLatest(shared, latestKey);
      else it->second->unreliable.push_back({shared, 0});
    }
}

void EnetServer::Close(PeerId id) {
  // After what was held for it; the disconnect event then forgets the peer.
  if (auto it = links_.find(id); it != links_.end()) {
    it->second->closing = true;
    FlushLink(id, *it->second);
  }
}

void EnetServer::Log(const std::string& line) { limitedLog_.Line(line, clock_()); }

// Joins, leaves and refusals are read off what the service answers, so the room logic
// needs no hooks for the operator's log. Only those few types are decoded.
void EnetServer::LogOutgoing(PeerId id, const std::string& bytes) {
  if (bytes.size() < 2) return;
  auto type = static_cast<wire::Type>(bytes[1]);
  if (type != wire::Type::Joined && type != wire::Type::LeftRoom && type != wire::Type::Refused &&
      type != wire::Type::Disconnected)
    return;
  auto decoded = wire::Decode(bytes);
  if (!decoded) return;
  std::string peer = "peer " + std::to_string(id);
  double now = clock_();
  if (auto joined = std::get_if<wire::Joined>(&*decoded.message)) {
    roomOf_[id] = Printable(joined->roomName);
    limitedLog_.Line("join: " + peer + " joined room \"" + roomOf_[id] + "\" as actor " +
                         std::to_string(joined->localActor),
                     now);
  } else if (std::holds_alternative<wire::LeftRoom>(*decoded.message)) {
    limitedLog_.Line("leave: " + peer + " left room \"" + roomOf_[id] + "\"", now);
    roomOf_.erase(id);
  } else if (auto refused = std::get_if<wire::Refused>(&*decoded.message)) {
    limitedLog_.Line("refused: " + peer + ": " + Printable(refused->reason), now);
  } else if (auto dropped = std::get_if<wire::Disconnected>(&*decoded.message)) {
    limitedLog_.Line("dropped: " + peer + ": " + DisconnectCauseName(dropped->cause), now);
  }
}

}  // namespace network
