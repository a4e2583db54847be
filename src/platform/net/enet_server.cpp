#include "platform/net/enet_server.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/net/batch.h"
#include "platform/net/codec.h"

namespace network {
namespace {

constexpr size_t kMostPeers = 4095;  // ENet's peer table
// Peer slots beyond the user limit, so that the peers over it still hear why they are refused.
constexpr size_t kSpareSlots = 32;
constexpr int kMostThreads = 8;
// What the network threads may have handed up unread before they stop reading.
constexpr size_t kMostEvents = 1 << 16;
constexpr size_t kMostEventBytes = 64u << 20;

EnetWorker::Config WorkerConfig(const EnetServer::Config& c, uint16_t port, size_t index) {
  bool first = index == 0;
  EnetWorker::Config w;
  w.bindAddress = c.bindAddress;
  w.port = port;
  w.reservePort = first;
  w.index = index;
  size_t users = static_cast<size_t>(std::max(0, c.service.maxUsers));
  // Each host has room for every user: the kernel may hand any share of them to one host.
  w.slots = users == 0 ? kMostPeers : std::min(kMostPeers, users + kSpareSlots);
  w.tickRate = c.tickRate;
  w.maxQueuedBytes = c.maxQueuedBytes;
  w.peersPerAddress = c.peersPerAddress;
  w.connectsPerSecond = c.connectsPerSecond;
  w.connectBurst = c.connectBurst;
  w.greetingTimeout = c.service.greetingTimeout;
  return w;
}

}  // namespace

int DefaultNetworkThreads() {
  return static_cast<int>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostThreads));
}

EnetServer::EnetServer(Config config, Clock clock, LogSink log)
    : config_(std::move(config)),
      clock_(std::move(clock)),
      log_(std::move(log)),
      limitedLog_([this](const std::string& line) { log_(line); }),
      events_(kMostEvents, kMostEventBytes) {
  RoomService::Host& self = *this;  // the base is private: converted here, inside the class
  service_ = std::make_unique<RoomService>(config_.service, self);
  int threads = std::max(1, config_.threads);
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(
        std::make_unique<EnetWorker>(WorkerConfig(config_, i == 0 ? config_.port : port_, static_cast<size_t>(i)), clock_, nextPeer_, events_));
    port_ = workers_.front()->Port();
  }
  outgoing_.resize(workers_.size());
  for (size_t i = 0; i < workers_.size(); ++i) workers_[i]->Start("relay-net-" + std::to_string(i));
}

EnetServer::~EnetServer() { workers_.clear(); }

void EnetServer::Poll(int waitMs) {
  auto events = events_.Wait(waitMs);
  for (NetEvent& e : events) Handle(e);
  service_->Advance(clock_());
  HandOver();
}

WireStats EnetServer::Sent() const {
  WireStats total;
  for (const auto& w : workers_) {
    WireStats s = w->Sent();
    total.bytes += s.bytes;
    total.datagrams += s.datagrams;
  }
  return total;
}

void EnetServer::Handle(NetEvent& e) {
  double now = clock_();
  switch (e.kind) {
    case NetEvent::Kind::Connect: return OnConnect(e);
    case NetEvent::Kind::Receive: return OnReceive(e.peer, e.text);
    case NetEvent::Kind::Log: return limitedLog_.Line(e.text, now);
    case NetEvent::Kind::Disconnect: {
      if (!links_.count(e.peer)) return;
      std::string room;
      if (auto it = roomOf_.find(e.peer); it != roomOf_.end()) room = ", left room \"" + it->second + "\"";
      limitedLog_.Line("disconnect: peer " + std::to_string(e.peer) + room, now);
      return Forget(e.peer);
    }
    case NetEvent::Kind::Stalled:
      if (!links_.count(e.peer)) return;
      limitedLog_.Line("dropped: peer " + std::to_string(e.peer) + ": more than " +
                           std::to_string(config_.maxQueuedBytes) + " bytes queued for it (it does not keep up)",
                       now);
      return Forget(e.peer);
  }
}

void EnetServer::OnConnect(const NetEvent& e) {
  double now = clock_();
  // Each host limits the peers of one address; this limits them over all the hosts.
  size_t& count = perAddress_[e.ip];
  if (count >= std::max<size_t>(1, config_.peersPerAddress)) {
    limitedLog_.Line("turned away peer " + std::to_string(e.peer) + " from " + e.text + ": too many links from its address", now);
    Outgoing& out = outgoing_[e.from];
    out.commands.push_back({NetCommand::Kind::Close, e.peer, nullptr, 0});
    out.urgent = true;
    return;
  }
  ++count;
  links_[e.peer] = {e.from, e.ip};
  limitedLog_.Line("connect: peer " + std::to_string(e.peer) + " from " + e.text, now);
  service_->OnConnect(e.peer, now);
}

void EnetServer::OnReceive(PeerId id, std::string_view bytes) {
  if (!links_.count(id)) return;
  std::vector<std::string_view> messages;
  if (!wire::SplitBatch(bytes, messages)) messages = {bytes};  // the decoder gives the reason
  double now = clock_();
  for (auto m : messages) {
    if (!links_.count(id)) return;  // dropped by an earlier message of the batch
    service_->OnReceive(id, m, now);
  }
}

// The link is gone (its host has forgotten it already): the service lets it leave its room.
void EnetServer::Forget(PeerId id) {
  auto it = links_.find(id);
  if (auto count = perAddress_.find(it->second.ip); count != perAddress_.end() && --count->second == 0)
    perAddress_.erase(count);
  links_.erase(it);
  roomOf_.erase(id);
  service_->OnDisconnect(id, clock_());
}

void EnetServer::Post(PeerId id, NetCommand command, size_t bytes) {
  auto it = links_.find(id);
  if (it == links_.end()) return;
  Outgoing& out = outgoing_[it->second.worker];
  command.peer = id;
  out.urgent |= command.kind == NetCommand::Kind::Now || command.kind == NetCommand::Kind::Close;
  out.commands.push_back(std::move(command));
  out.bytes += bytes + sizeof(NetCommand);
}

void EnetServer::HandOver() {
  for (size_t i = 0; i < workers_.size(); ++i) {
    Outgoing& out = outgoing_[i];
    if (out.commands.empty()) continue;
    if (workers_[i]->Behind()) {
      // A network thread that does not keep up loses unreliable messages, as a congested
      // network would; what is reliable still goes.
      size_t before = out.commands.size();
      std::erase_if(out.commands, [](const NetCommand& c) { return c.kind == NetCommand::Kind::Unreliable; });
      limitedLog_.Line("network thread " + std::to_string(i) + " behind: dropped " +
                           std::to_string(before - out.commands.size()) + " unreliable messages",
                       clock_());
    }
    workers_[i]->Post(out.commands, out.bytes, out.urgent);
    out = {};
  }
}

void EnetServer::Send(PeerId id, std::string bytes, Delivery delivery) {
  if (!links_.count(id)) return;
  LogOutgoing(id, bytes);
  size_t size = bytes.size();
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  // A time probe's answer leaves at once: a wait at the relay would read as a longer trip.
  if (size >= 2 && static_cast<wire::Type>((*shared)[1]) == wire::Type::Pong)
    return Post(id, {NetCommand::Kind::Now, 0, std::move(shared), 0}, size);
  auto kind = delivery == Delivery::Reliable ? NetCommand::Kind::Reliable : NetCommand::Kind::Unreliable;
  Post(id, {kind, 0, std::move(shared), 0}, size);
}

void EnetServer::SendLatest(PeerId id, std::string bytes, uint64_t key) {
  size_t size = bytes.size();
  Post(id, {NetCommand::Kind::Unreliable, 0, std::make_shared<const std::string>(std::move(bytes)), key}, size);
}

// A room's fan-out: the bytes are held once, shared by every receiver.
void EnetServer::SendToMany(const std::vector<PeerId>& peers, const std::string& bytes, Delivery delivery,
                            uint64_t latestKey) {
  if (delivery == Delivery::Reliable && !latestKey) {
    for (PeerId p : peers) Send(p, bytes, delivery);
    return;
  }
  auto shared = std::make_shared<const std::string>(bytes);
  for (PeerId p : peers) Post(p, {NetCommand::Kind::Unreliable, 0, shared, latestKey}, 0);
}

// After what was held for it; the disconnect event then forgets the peer.
void EnetServer::Close(PeerId id) { Post(id, {NetCommand::Kind::Close, 0, nullptr, 0}, 0); }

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
