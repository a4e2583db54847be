#include "platform/net/enet_worker.h"

#include <enet/enet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "platform/net/batch.h"
#include "platform/net/enet_common.h"

namespace network {
namespace {

constexpr int kMaxEventsPerRound = 4096;  // then commands, flushes and time-outs run, even under a flood
constexpr size_t kMaxUpBytesPerRound = 4 << 20;
constexpr size_t kMostSources = 16384;  // connect budgets kept; idle ones are forgotten first
constexpr double kSourceMemory = 10;    // seconds an idle source's budget is kept
constexpr double kHandshakeSweep = 0.25;
constexpr int kReceiveBufferBytes = 4 << 20;
// Free slots of the peer table kept within ENet's passes (a connect admitted adds one more).
constexpr size_t kSpareSlots = 8;
// What the server may leave unread for a worker before it holds back (unreliable messages
// only: they are lost then, as the network itself might lose them).
constexpr size_t kMostCommandBatches = 1 << 12;
constexpr size_t kMostCommandBytes = 256u << 20;

// The worker whose host is being serviced on this thread (ENet's intercept has no context).
thread_local EnetWorker* polling = nullptr;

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

// The port the hosts will share: when the first host asks for any free port, one is found
// here; either way the port is first bound without SO_REUSEPORT, so that a port some other
// program (or another relay) holds is an error rather than a port silently shared with it.
uint16_t ReservePort(const ENetAddress& address) {
  ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (probe == ENET_SOCKET_NULL) return 0;
  ENetAddress bound{};
  bool ok = enet_socket_bind(probe, &address) == 0 && enet_socket_get_address(probe, &bound) == 0;
  enet_socket_destroy(probe);
  return ok ? bound.port : 0;
}

// An ENet host whose socket is bound to a port shared with the server's other hosts.
ENetHost* CreateSharedHost(ENetAddress address, size_t slots) {
  ENetHost* host = enet_host_create(nullptr, slots, enet::kChannelCount, 0, 0);
  if (!host) return nullptr;
  int on = 1;
  if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
      enet_socket_bind(host->socket, &address) != 0) {
    enet_host_destroy(host);
    return nullptr;
  }
  host->address = address;
  // A host serves hundreds of peers; while its thread waits for a core, what arrives waits
  // in the kernel (up to the system's limit, net.core.rmem_max).
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kReceiveBufferBytes);
  return host;
}

}  // namespace

// Messages held for one peer until the end of the round.
struct EnetWorker::Link {
  // Of the newest unreliable messages, so many are looked through for one with the key of a
  // newer one (a window holds a handful per peer; beyond that, both go).
  static constexpr size_t kLatestScan = 32;

  ENetPeer* peer = nullptr;
  std::vector<std::string> reliable;  // batches, in order
  struct Held {
    HeldMessage message;  // its bytes in a batch of held_
    Supersedes latest;
  };
  std::vector<Held> unreliable;  // in order
  bool closing = false;
  StreamBaselines stream;  // what of the state stream the peer has acknowledged

  // Of two updates of one object, the one sent later stays, whichever came last.
  void HoldLatest(HeldMessage message, Supersedes latest) {
    size_t stop = unreliable.size() > kLatestScan ? unreliable.size() - kLatestScan : 0;
    for (size_t i = unreliable.size(); latest.key && i-- > stop;) {
      Held& held = unreliable[i];
      if (held.latest.key != latest.key) continue;
      if (latest.sentAt >= held.latest.sentAt) held = {message, latest};
      return;
    }
    unreliable.push_back({message, latest});
  }
  void HoldReliable(std::string_view bytes) {
    if (reliable.empty() || reliable.back().size() + wire::FramedSize(bytes.size()) > enet::kMaxPacketBytes)
      reliable.emplace_back();
    wire::AppendToBatch(reliable.back(), bytes);
  }
};

// Datagrams to no peer carry connect requests: each source address has a budget of them.
int InterceptConnect(ENetHost* host, ENetEvent*) {
  EnetWorker* worker = polling;
  if (!worker || host->receivedDataLength < 2) return 0;
  unsigned peerField = (unsigned{host->receivedData[0]} << 8) | host->receivedData[1];
  if ((peerField & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return 0;
  if (!worker->AdmitConnect(host->receivedAddress.host, host->receivedAddress.port)) return 1;
  // A free slot within what ENet walks for each connect it is let take, however many arrive
  // in one service; the round's end cuts the table again.
  host->peerCount = std::min(worker->config_.slots, host->peerCount + 1);
  return 0;
}

EnetWorker::EnetWorker(const Config& config, Clock clock, std::atomic<uint64_t>& nextPeer)
    : config_(config),
      clock_(std::move(clock)),
      nextPeer_(nextPeer),
      commands_(kMostCommandBatches, kMostCommandBytes),
      limitedLog_([this](const std::string& line) { Up(NetEvent::Kind::Log, 0, 0, line); }) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, config_.bindAddress.c_str()) != 0)
    throw std::invalid_argument("not an IPv4 address: " + config_.bindAddress);
  address.port = config_.port;
  std::string cannot = "cannot bind UDP " + config_.bindAddress + ":" + std::to_string(config_.port);
  if (!enet::InitialiseEnet()) throw std::runtime_error("ENet did not start");
  if (config_.reservePort && !(address.port = ReservePort(address))) throw std::runtime_error(cannot);
  host_ = CreateSharedHost(address, config_.slots);
  if (!host_) throw std::runtime_error(cannot);
  host_->maximumPacketSize = enet::kMaxPacketBytes;
  host_->duplicatePeers = std::max<size_t>(1, config_.peersPerAddress);
  host_->intercept = InterceptConnect;
  enet::FitPeerTable(host_, config_.slots, kSpareSlots);
  port_ = address.port;
}

EnetWorker::~EnetWorker() {
  for (auto& [id, link] : links_) enet_peer_disconnect_now(link->peer, enet::kClosedByService);
  enet_host_flush(host_);
  host_->peerCount = config_.slots;  // the whole table, as it was made
  enet_host_destroy(host_);
}

int EnetWorker::Socket() const { return host_->socket; }

void EnetWorker::Post(CommandBatch batch) {
  size_t items = batch.commands.size();
  size_t bytes = batch.bytes.size() + items * sizeof(NetCommand) + batch.peers.size() * sizeof(PeerId);
  commands_.Push(std::move(batch), items, bytes);
}

void EnetWorker::Round(bool readable, bool receiving, SharedRound& shared) {
  std::lock_guard<std::mutex> lock(serving_);
  double now = clock_();
  bool due = now >= dueAt_.load(std::memory_order_relaxed);
  auto batches = commands_.Take();
  if (batches.empty() && !readable && !due) return;
  Apply(batches);
  // Only what arrived or fell due needs ENet's service (a read and a pass over the peers);
  // what was handed down leaves with the flush.
  bool serviced = receiving && (readable || due);
  bool more = serviced && Service();
  ResetStalledHandshakes(clock_());
  FlushHeld(serviced);
  if (!up_.events.empty()) {
    shared.eventItems += up_.events.size();
    shared.eventBytes += up_.bytes.size() + up_.events.size() * sizeof(NetEvent);
    up_.from = config_.index;
    shared.events.push_back(std::move(up_));
    up_ = {};
  }
  sentBytes_ = host_->totalSentData;
  sentDatagrams_ = host_->totalSentPackets;
  enet::FitPeerTable(host_, config_.slots, kSpareSlots);
  // A doubled retransmit time-out is capped before it can set when the host is due.
  enet::CapRetransmits(host_);
  dueAt_.store(more ? 0 : NextDue(clock_()), std::memory_order_relaxed);
}

// ENet's next timer or the handshake sweep, if any: an idle host is not served for nothing.
double EnetWorker::NextDue(double now) const {
  int wait = enet::NextTimerMs(host_);
  double due = wait < 0 ? kNever : now + wait / 1000.0;
  return handshakes_.empty() ? due : std::min(due, nextHandshakeSweep_);
}

// Handles what has arrived; true when it stopped at its bound with more waiting. One service
// call reads the socket and sends what ENet owes; the events it queued are then taken without
// another read or pass over the peers. What it left unread (it stops at a connect or a
// time-out) keeps the socket readable for the next round, and the round's flush sends the
// acknowledgements it did not.
bool EnetWorker::Service() {
  ENetEvent event;
  polling = this;
  int n = 0;
  int got = enet_host_service(host_, &event, 0);
  for (; got > 0 && n < kMaxEventsPerRound && up_.bytes.size() < kMaxUpBytesPerRound; ++n) {
    Handle(event);
    got = enet_host_check_events(host_, &event);
  }
  if (got < 0) limitedLog_.Line("ENet service failed", clock_());
  polling = nullptr;
  return n == kMaxEventsPerRound || up_.bytes.size() >= kMaxUpBytesPerRound;
}

void EnetWorker::Handle(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      return OnConnect(event.peer, event.data);
    case ENET_EVENT_TYPE_RECEIVE:
      OnReceive(event.peer, {reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength});
      return enet_packet_destroy(event.packet);
    case ENET_EVENT_TYPE_DISCONNECT:
      return OnDisconnect(event.peer);
    case ENET_EVENT_TYPE_NONE:
      return;
  }
}

void EnetWorker::Apply(std::vector<CommandBatch>& batches) {
  bool flushNow = false;
  for (CommandBatch& taken : batches) {
    // Kept until the round's flush has sent what the links hold of it; a deque, so that
    // what is kept does not move.
    const CommandBatch& batch = held_.emplace_back(std::move(taken));
    for (const NetCommand& c : batch.commands) {
      flushNow |= c.kind == NetCommand::Kind::Now || c.kind == NetCommand::Kind::Close;
      for (uint32_t i = c.first; i < c.first + c.count; ++i)
        if (auto it = links_.find(batch.peers[i]); it != links_.end())
          Apply(c, {batch.Message(c), c.state.get()}, *it->second);
    }
  }
  if (flushNow) enet_host_flush(host_);
}

// The link holds the message for the round's flush, or sends it now.
void EnetWorker::Apply(const NetCommand& c, HeldMessage message, Link& link) {
  bool first = link.reliable.empty() && link.unreliable.empty();
  switch (c.kind) {
    case NetCommand::Kind::Reliable:
      link.HoldReliable(message.bytes);
      break;
    case NetCommand::Kind::Unreliable:
      link.HoldLatest(message, c.latest);
      break;
    case NetCommand::Kind::Now:
      return enet::PutBatched(link.peer, {message.bytes}, Delivery::Unreliable);
    case NetCommand::Kind::Close:
      link.closing = true;
      return FlushLink(link);
  }
  if (first) holding_.push_back(IdOf(link.peer));
}

bool EnetWorker::AdmitConnect(uint32_t ip, uint16_t port) {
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
void EnetWorker::ResetStalledHandshakes(double now) {
  if (now < nextHandshakeSweep_) return;
  nextHandshakeSweep_ = now + kHandshakeSweep;
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
    if (!Handshaking(*peer)) {
      handshakes_.erase(peer);
      continue;
    }
    auto [it, added] = handshakes_.emplace(peer, Handshake{peer->connectID, now});
    if (!added && it->second.connectId != peer->connectID)
      it->second = {peer->connectID, now};  // another one
    else if (!added && now - it->second.since > config_.greetingTimeout) {
      limitedLog_.Line("reset a handshake from " + AddressText(peer->address) + " that did not complete", now);
      enet_peer_reset(peer);
      handshakes_.erase(it);
    }
  }
}

void EnetWorker::OnConnect(ENetPeer* peer, uint32_t word) {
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
  enet::StopProbing(peer);
  auto link = std::make_unique<Link>();
  link->peer = peer;
  links_[id] = std::move(link);
  Up(NetEvent::Kind::Connect, id, peer->address.host, from);
}

void EnetWorker::OnReceive(ENetPeer* peer, std::string_view bytes) {
  PeerId id = IdOf(peer);
  auto it = links_.find(id);
  if (it == links_.end()) return;
  // The state stream's acknowledgements are this thread's: the service never sees them.
  std::string refused;
  if (it->second->stream.TakeAck(bytes, refused)) {
    if (!refused.empty()) limitedLog_.Line("peer " + std::to_string(id) + ": " + refused, clock_());
    return;
  }
  Up(NetEvent::Kind::Receive, id, 0, bytes);
}

void EnetWorker::OnDisconnect(ENetPeer* peer) {
  PeerId id = IdOf(peer);
  peer->data = nullptr;
  if (links_.erase(id)) Up(NetEvent::Kind::Disconnect, id);
}

void EnetWorker::FlushHeld(bool serviced) {
  std::vector<PeerId> stalled;
  for (PeerId id : holding_) {
    auto it = links_.find(id);
    if (it == links_.end() || (it->second->reliable.empty() && it->second->unreliable.empty())) continue;
    FlushLink(*it->second);
    if (QueuedBytes(it->second->peer) > config_.maxQueuedBytes) stalled.push_back(id);
  }
  if (serviced || !holding_.empty()) enet_host_flush(host_);
  holding_.clear();
  held_.clear();  // every link has sent what it held
  for (PeerId id : stalled) {
    auto it = links_.find(id);
    enet_peer_disconnect_now(it->second->peer, enet::kClosedByService);
    it->second->peer->data = nullptr;
    links_.erase(it);
    Up(NetEvent::Kind::Stalled, id);
  }
}

void EnetWorker::FlushLink(Link& link) {
  for (const auto& batch : link.reliable) enet::PutPacket(link.peer, batch, Delivery::Reliable);
  flushing_.clear();
  for (const auto& held : link.unreliable) flushing_.push_back(held.message);
  // State updates go in stream batches, as what changed since the peer's acknowledged state.
  streamBatches_.Clear();
  link.stream.Carry(flushing_, streamBatches_);
  std::vector<std::string_view>& unreliable = sending_;
  unreliable.clear();
  for (const HeldMessage& m : flushing_) unreliable.push_back(m.bytes);
  for (size_t i = 0; i < streamBatches_.Count(); ++i) unreliable.push_back(streamBatches_[i]);
  enet::PutBatched(link.peer, unreliable, Delivery::Unreliable);
  link.reliable.clear();
  link.unreliable.clear();
  if (link.closing) enet_peer_disconnect_later(link.peer, enet::kClosedByService);
}

void EnetWorker::Up(NetEvent::Kind kind, PeerId peer, uint32_t ip, std::string_view text) {
  ByteSpan span{static_cast<uint32_t>(up_.bytes.size()), static_cast<uint32_t>(text.size())};
  up_.bytes.append(text);
  up_.events.push_back({kind, peer, ip, span});
}

}  // namespace network
