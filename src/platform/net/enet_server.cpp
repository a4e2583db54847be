#include "platform/net/enet_server.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/net/batch.h"
#include "platform/net/codec.h"

namespace network {
namespace {

constexpr size_t kMostPeers = 4095;  // ENet's peer table
// Peer slots beyond the user limit, so that the peers over it still hear why they are refused.
constexpr size_t kSpareSlots = 32;
constexpr size_t kFewSlots = 256;
constexpr int kMostThreads = 8;
// What the network threads may have handed up unread before they stop reading.
constexpr size_t kMostEvents = 1 << 16;
constexpr size_t kMostEventBytes = 64u << 20;
// Events that wake the service before a pending hand-over falls due: a few hundred
// microseconds of its work, which would otherwise delay the hand-over.
constexpr size_t kEventsWorthAnEarlyLook = 64;

// ENet goes through its peer table up to the highest slot in use each time a host is
// serviced, a full host through all of it, so the tables are no larger than needed: a host's
// share of the peers and a quarter more (the kernel spreads them evenly, by a hash of their
// address: 4000 peers over 8 hosts are 500 +- 21 a host), and room for every user when there
// are few.
size_t SlotsPerHost(const EnetServer::Config& c) {
  size_t users = static_cast<size_t>(std::max(0, c.service.maxUsers));
  size_t hosts = static_cast<size_t>(std::max(1, c.threads));
  size_t all = users == 0 ? kMostPeers : std::min(kMostPeers, users + kSpareSlots);
  size_t share = (all + hosts - 1) / hosts;
  return std::min(kMostPeers, std::max(std::min(all, kFewSlots), share + share / 4));
}

EnetWorker::Config WorkerConfig(const EnetServer::Config& c, uint16_t port, size_t index) {
  EnetWorker::Config w;
  w.bindAddress = c.bindAddress;
  w.port = port;
  w.reservePort = index == 0;
  w.index = index;
  w.slots = SlotsPerHost(c);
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
  for (size_t i = 0; i < static_cast<size_t>(threads); ++i) {
    // The first host takes the port asked for (or any free one); the others share it.
    auto host = WorkerConfig(config_, i == 0 ? config_.port : port_, i);
    workers_.push_back(std::make_unique<EnetWorker>(host, clock_, nextPeer_));
    port_ = workers_.front()->Port();
  }
  outgoing_.resize(workers_.size());
  wake_.resize(workers_.size());
  for (size_t i = 0; i < workers_.size(); ++i)
    threads_.push_back(std::make_unique<NetworkThread>(i, workers_, serving_, events_, clock_));
  for (size_t i = 0; i < threads_.size(); ++i) threads_[i]->Start("relay-net-" + std::to_string(i));
}

// The threads stop before the hosts they serve close their links.
EnetServer::~EnetServer() {
  threads_.clear();
  workers_.clear();
}

// What the service sends waits here for the batch window and goes down in one hand-over, so
// that a network thread wakes once a window rather than once a message.
//
// Under a stream of events the service takes them at most once in a while (the least poll
// gap), all that came meanwhile together: otherwise every round of every network thread
// wakes it, and the wake-ups on both sides cost more than what it does with each.
//
// While a hand-over waits, nothing the service does leaves before it: the service then sleeps
// until it is due, or until so many events have come that handling them all at once would
// hold it back.
void EnetServer::Poll(int waitMs) {
  double wait = std::max(0, waitMs) / 1000.0;
  size_t wakeAt = 1;
  if (handOverAt_ != 0) {
    wait = std::min(wait, std::max(0.0, handOverAt_ - clock_()));
    wakeAt = kEventsWorthAnEarlyLook;
  } else {
    PaceAfterLastPoll();
  }
  for (const EventBatch& batch : events_.Wait(wait, wakeAt))
    for (const NetEvent& e : batch.events) Handle(batch, e);
  double now = clock_();
  service_->Advance(now);
  if (handOverAt_ != 0 && now >= handOverAt_) HandOver();
}

// Real time, whatever the rooms' clock: this paces the thread, not the rooms.
void EnetServer::PaceAfterLastPoll() {
  using Steady = std::chrono::steady_clock;
  double since = std::chrono::duration<double>(Steady::now() - lastPoll_).count();
  double sleep = config_.leastPollGap - since;
  if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  lastPoll_ = Steady::now();
}

void EnetServer::Pending(NetCommand::Kind kind) {
  double now = clock_();
  bool urgent = kind == NetCommand::Kind::Now || kind == NetCommand::Kind::Close;
  if (urgent)
    handOverAt_ = now;
  else if (handOverAt_ == 0)
    handOverAt_ = now + config_.batchWindow;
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

std::vector<uint64_t> EnetServer::Wakes() const {
  std::vector<uint64_t> wakes;
  for (const auto& t : threads_) wakes.push_back(t->Wakes());
  return wakes;
}

// One more thread as soon as the links pass what the serving ones take; one fewer only once
// they fit with a quarter of a thread to spare, so that a relay near the line does not move
// its hosts to and fro with every connect.
void EnetServer::FitThreads() {
  size_t per = std::max<size_t>(1, config_.peersPerThread);
  auto fit = [&](size_t links) {
    return static_cast<int>(std::clamp<size_t>((links + per - 1) / per, 1, workers_.size()));
  };
  int now = serving_.load();
  int needed = fit(links_.size());
  if (needed < now) needed = std::min(now, fit(links_.size() + per / 4));
  if (needed == now) return;
  serving_.store(needed);
  for (auto& t : threads_) t->Wake();  // each takes up its new share of the hosts
  limitedLog_.Line("network threads serving: " + std::to_string(needed), clock_());
}

EnetServer::Links::iterator EnetServer::LinkAt(PeerId id) {
  return std::lower_bound(links_.begin(), links_.end(), id, [](const auto& l, PeerId key) { return l.first < key; });
}

EnetServer::Link* EnetServer::FindLink(PeerId id) {
  auto it = LinkAt(id);
  return it != links_.end() && it->first == id ? &it->second : nullptr;
}

void EnetServer::Handle(const EventBatch& batch, const NetEvent& e) {
  double now = clock_();
  switch (e.kind) {
    case NetEvent::Kind::Connect:
      return OnConnect(batch.from, e, batch.Text(e));
    case NetEvent::Kind::Receive:
      return OnReceive(e.peer, batch.Text(e));
    case NetEvent::Kind::Log:
      return limitedLog_.Line(std::string(batch.Text(e)), now);
    case NetEvent::Kind::Disconnect: {
      if (!FindLink(e.peer)) return;
      std::string room;
      if (auto it = roomOf_.find(e.peer); it != roomOf_.end()) room = ", left room " + it->second;
      limitedLog_.Line("disconnect: peer " + std::to_string(e.peer) + room, now);
      return Forget(e.peer);
    }
    case NetEvent::Kind::Stalled:
      if (!FindLink(e.peer)) return;
      limitedLog_.Line("dropped: peer " + std::to_string(e.peer) + ": more than " +
                           std::to_string(config_.maxQueuedBytes) + " bytes queued for it (it does not keep up)",
                       now);
      return Forget(e.peer);
  }
}

void EnetServer::OnConnect(size_t worker, const NetEvent& e, std::string_view from) {
  double now = clock_();
  // Each host limits the peers of one address; this limits them over all the hosts.
  size_t& count = perAddress_[e.ip];
  if (count >= std::max<size_t>(1, config_.peersPerAddress)) {
    limitedLog_.Line("turned away peer " + std::to_string(e.peer) + " from " + std::string(from) +
                         ": too many links from its address",
                     now);
    return PostTo(worker, e.peer, NetCommand::Kind::Close, {});
  }
  ++count;
  links_.insert(LinkAt(e.peer), {e.peer, Link{worker, e.ip}});
  FitThreads();
  limitedLog_.Line("connect: peer " + std::to_string(e.peer) + " from " + std::string(from), now);
  service_->OnConnect(e.peer, now, e.ip);
}

void EnetServer::OnReceive(PeerId id, std::string_view bytes) {
  if (!FindLink(id)) return;
  std::vector<std::string_view> messages;
  if (!wire::SplitBatch(bytes, messages)) messages = {bytes};  // the decoder gives the reason
  double now = clock_();
  for (auto m : messages) {
    if (!FindLink(id)) return;  // dropped by an earlier message of the batch
    service_->OnReceive(id, m, now);
  }
}

// The link is gone (its host has forgotten it already): the service lets it leave its room.
void EnetServer::Forget(PeerId id) {
  auto it = LinkAt(id);  // there: the caller found it
  if (auto count = perAddress_.find(it->second.ip); count != perAddress_.end() && --count->second == 0)
    perAddress_.erase(count);
  links_.erase(it);
  FitThreads();
  roomOf_.erase(id);
  service_->OnDisconnect(id, clock_());
}

ByteSpan EnetServer::Append(CommandBatch& batch, std::string_view bytes) {
  ByteSpan span{static_cast<uint32_t>(batch.bytes.size()), static_cast<uint32_t>(bytes.size())};
  batch.bytes.append(bytes);
  return span;
}

void EnetServer::Post(PeerId id, NetCommand::Kind kind, std::string_view bytes, Supersedes latest) {
  if (Link* link = FindLink(id)) PostTo(link->worker, id, kind, bytes, latest);
}

void EnetServer::PostTo(size_t worker, PeerId id, NetCommand::Kind kind, std::string_view bytes, Supersedes latest) {
  Outgoing& out = outgoing_[worker];
  auto first = static_cast<uint32_t>(out.batch.peers.size());
  out.batch.peers.push_back(id);
  out.batch.commands.push_back({kind, first, 1, Append(out.batch, bytes), latest, nullptr});
  Pending(kind);
}

// Each serving thread is woken once, for all its hosts.
void EnetServer::HandOver() {
  handOverAt_ = 0;
  auto serving = static_cast<size_t>(serving_.load());
  for (size_t i = 0; i < workers_.size(); ++i) {
    Outgoing& out = outgoing_[i];
    if (out.batch.commands.empty()) continue;
    if (workers_[i]->Behind()) {
      // A network thread that does not keep up loses unreliable messages, as a congested
      // network would; what is reliable still goes.
      size_t before = out.batch.commands.size();
      std::erase_if(out.batch.commands, [](const NetCommand& c) { return c.kind == NetCommand::Kind::Unreliable; });
      limitedLog_.Line("network thread " + std::to_string(i) + " behind: dropped " +
                           std::to_string(before - out.batch.commands.size()) + " unreliable messages",
                       clock_());
    }
    size_t commands = out.batch.commands.size(), peers = out.batch.peers.size(), bytes = out.batch.bytes.size();
    workers_[i]->Post(std::move(out.batch));
    wake_[i % serving] = 1;
    out = {};
    // The next round is much like this one.
    out.batch.commands.reserve(commands);
    out.batch.peers.reserve(peers);
    out.batch.bytes.reserve(bytes);
  }
  for (size_t t = 0; t < threads_.size(); ++t)
    if (std::exchange(wake_[t], 0)) threads_[t]->Wake();
}

void EnetServer::Send(PeerId id, std::string bytes, Delivery delivery) {
  if (!FindLink(id)) return;
  LogOutgoing(id, bytes);
  // A time probe's answer leaves at once: a wait at the relay would read as a longer trip.
  if (bytes.size() >= 2 && static_cast<wire::Type>(bytes[1]) == wire::Type::Pong)
    return Post(id, NetCommand::Kind::Now, bytes);
  Post(id, delivery == Delivery::Reliable ? NetCommand::Kind::Reliable : NetCommand::Kind::Unreliable, bytes);
}

void EnetServer::SendLatest(PeerId id, std::string bytes, Supersedes latest) {
  Post(id, NetCommand::Kind::Unreliable, bytes, latest);
}

// A room's fan-out: each network thread gets one command, and one copy of the bytes, for
// those of its peers.
void EnetServer::SendToMany(const std::vector<PeerId>& peers, const std::string& bytes, Delivery delivery,
                            Supersedes latest) {
  auto kind = delivery == Delivery::Reliable && !latest.key ? NetCommand::Kind::Reliable : NetCommand::Kind::Unreliable;
  // A state update is decoded here once, rather than by each host its peers are on.
  std::shared_ptr<const DecodedState> state;
  if (kind == NetCommand::Kind::Unreliable && latest.key) state = DecodeState(bytes);
  for (PeerId p : peers) {
    Link* link = FindLink(p);
    if (!link) continue;
    if (kind == NetCommand::Kind::Reliable) LogOutgoing(p, bytes);
    Outgoing& out = outgoing_[link->worker];
    if (out.fanOut < 0) {
      out.fanOut = static_cast<int>(out.batch.commands.size());
      auto first = static_cast<uint32_t>(out.batch.peers.size());
      out.batch.commands.push_back({kind, first, 0, Append(out.batch, bytes), latest, state});
      Pending(kind);
    }
    out.batch.peers.push_back(p);
    ++out.batch.commands[static_cast<size_t>(out.fanOut)].count;
  }
  for (Outgoing& out : outgoing_) out.fanOut = -1;
}

void EnetServer::Close(PeerId id) { Post(id, NetCommand::Kind::Close, {}); }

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
    roomOf_[id] = Quoted(joined->roomName);
    limitedLog_.Line(
        "join: " + peer + " joined room " + roomOf_[id] + " as actor " + std::to_string(joined->localActor), now);
  } else if (std::holds_alternative<wire::LeftRoom>(*decoded.message)) {
    limitedLog_.Line("leave: " + peer + " left room " + roomOf_[id], now);
    roomOf_.erase(id);
  } else if (auto refused = std::get_if<wire::Refused>(&*decoded.message)) {
    limitedLog_.Line("refused: " + peer + ": " + Printable(refused->reason), now);
  } else if (auto dropped = std::get_if<wire::Disconnected>(&*decoded.message)) {
    limitedLog_.Line("dropped: " + peer + ": " + DisconnectCauseName(dropped->cause), now);
  }
}

}  // namespace network
