/*
 * Simulates the network between clients and the room services of one process with queues of
 * datagrams, each stamped with a due time. Open registers a link and tells the region's service;
 * from then on both directions pass through Core::Carry, which drops or delays each datagram by
 * the client's conditions. Time moves only in Step, which delivers to the services, removes
 * finished links and then advances the services; clients fetch their datagrams with Receive. The
 * Cloud, its connectors and its transports share one Core, which lives until the last of them is
 * gone.
 */
#include "platform/net/cloud.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/engine/random.h"

namespace network {
namespace {

struct Datagram {
  double due;
  std::string bytes;
};

// One direction of a link: datagrams ordered by due time, reliable ones never overtaking
// each other.
struct Lane {
  std::deque<Datagram> queue;
  double lastReliableDue = 0;

  // Inserts after the entries with the same due time, so equal times keep their sending order.
  // Carry relies on this when it raises a reliable datagram to the due time of the one before it.
  void Push(Datagram d) {
    auto at =
        std::upper_bound(queue.begin(), queue.end(), d.due, [](double t, const Datagram& x) { return t < x.due; });
    queue.insert(at, std::move(d));
  }
  std::optional<std::string> PopDue(double now) {
    if (queue.empty() || queue.front().due > now) return std::nullopt;
    std::string bytes = std::move(queue.front().bytes);
    queue.pop_front();
    return bytes;
  }
};

}  // namespace

// Held by both the map in Core and the client's transport: after Step erases the map entry, the
// transport still reads the flags and the queue here.
struct Link {
  PeerId peer = 0;
  std::string client;
  std::string region;
  Lane toClient;
  Lane toServer;
  bool broken = false;
  bool clientClosed = false;
  bool serverClosed = false;
  bool closeLost = false;  // the close happened while the link was silent: the client never learns of it
};

struct Cloud::Core : RoomService::Host {
  Config config;
  double now = 0;
  engine::Random random;
  LinkConditions defaults;
  std::map<std::string, LinkConditions> perClient;
  std::map<std::string, bool> silent;
  std::map<std::string, std::unique_ptr<RoomService>> services;
  std::map<PeerId, std::shared_ptr<Link>> links;
  PeerId nextPeer = 1;
  std::vector<std::string> log;

  explicit Core(Config c) : config(std::move(c)), random(config.seed) {}

  const LinkConditions& ConditionsOf(const std::string& client) const {
    auto it = perClient.find(client);
    return it == perClient.end() ? defaults : it->second;
  }
  bool IsSilent(const std::string& client) const {
    auto it = silent.find(client);
    return it != silent.end() && it->second;
  }

  RoomService* ServiceOf(const std::string& region) {
    // Unknown regions are turned away before services[region], which would otherwise add an empty
    // entry for them.
    if (std::find(config.regions.begin(), config.regions.end(), region) == config.regions.end()) return nullptr;
    auto& s = services[region];
    if (!s) {
      RoomService::Config c;
      c.appId = config.appId;
      c.region = region;
      c.maxUsers = config.maxUsers;
      c.peerTimeout = config.peerTimeout;
      s = std::make_unique<RoomService>(c, *this);
    }
    return s.get();
  }

  // Puts a datagram on a lane with the link's delay, jitter and loss.
  void Carry(Link& link, Lane& lane, std::string bytes, Delivery delivery) {
    if (IsSilent(link.client)) return;
    const LinkConditions& c = ConditionsOf(link.client);
    double delay = c.latency + (c.jitter > 0 ? random.Range(-1.f, 1.f) * c.jitter : 0.0);
    double due = now + std::max(0.0, delay);
    bool lost = c.loss > 0 && random.Value() < c.loss;
    if (delivery == Delivery::Unreliable) {
      if (lost) return;
    } else {
      if (lost) due += 2 * c.latency + 0.05;  // the retransmission after a missed ack
      // A reliable datagram waits behind the earlier ones. With latency 0.03 and no jitter, one
      // lost at time 0 is due at 0.03 + 0.06 + 0.05 = 0.14; the next, sent at 0.01 and not lost,
      // moves from 0.04 to 0.14. Unreliable datagrams skip this and may overtake.
      due = std::max(due, lane.lastReliableDue);
      lane.lastReliableDue = due;
    }
    lane.Push({due, std::move(bytes)});
  }

  // RoomService::Host
  void Send(PeerId peer, std::string bytes, Delivery delivery) override {
    auto it = links.find(peer);
    if (it == links.end() || it->second->broken || it->second->serverClosed) return;
    Carry(*it->second, it->second->toClient, std::move(bytes), delivery);
  }
  // Only marks the link. Step erases it later, as a service can call this from OnReceive while
  // Step is walking the map.
  void Close(PeerId peer) override {
    auto it = links.find(peer);
    if (it == links.end()) return;
    it->second->serverClosed = true;
    it->second->closeLost = IsSilent(it->second->client);
  }
  void Log(const std::string& line) override { log.push_back(line); }
};

namespace {

class CloudTransport : public Transport {
 public:
  CloudTransport(std::shared_ptr<Cloud::Core> core, std::shared_ptr<Link> link)
      : core_(std::move(core)), link_(std::move(link)) {}
  // Dropping the transport closes the link, but datagrams already sent still reach the service,
  // because Step drains toServer before it removes the link.
  ~CloudTransport() override { Close(); }

  void Send(std::string bytes, Delivery delivery) override {
    if (link_->broken || link_->clientClosed || link_->serverClosed) return;
    core_->Carry(*link_, link_->toServer, std::move(bytes), delivery);
  }
  std::optional<std::string> Receive() override {
    if (link_->broken || link_->clientClosed) return std::nullopt;
    return link_->toClient.PopDue(core_->now);
  }
  LinkStatus Status() const override {
    if (link_->broken) return LinkStatus::Broken;
    // What the service sent before closing still arrives first.
    if (link_->serverClosed && !link_->closeLost && link_->toClient.queue.empty()) return LinkStatus::Closed;
    return LinkStatus::Up;
  }
  void Close() override { link_->clientClosed = true; }

 private:
  std::shared_ptr<Cloud::Core> core_;
  std::shared_ptr<Link> link_;
};

class CloudConnector : public Connector {
 public:
  CloudConnector(std::shared_ptr<Cloud::Core> core, std::string client)
      : core_(std::move(core)), client_(std::move(client)) {}

  std::unique_ptr<Transport> Open(const std::string& region, std::string& resolvedRegion) override {
    std::string r = region.empty() ? core_->config.bestRegion : region;
    RoomService* service = core_->ServiceOf(r);
    if (!service) return nullptr;
    auto link = std::make_shared<Link>();
    link->peer = core_->nextPeer++;
    link->client = client_;
    link->region = r;
    // Registered before OnConnect, so that a Send the service makes during that call finds the
    // link.
    core_->links[link->peer] = link;
    service->OnConnect(link->peer, core_->now);
    resolvedRegion = r;
    return std::make_unique<CloudTransport>(core_, link);
  }

 private:
  std::shared_ptr<Cloud::Core> core_;
  std::string client_;
};

}  // namespace

Cloud::Cloud(Config config) : core_(std::make_shared<Core>(std::move(config))) {}
Cloud::~Cloud() = default;

std::shared_ptr<Connector> Cloud::ConnectorFor(const std::string& client) {
  return std::make_shared<CloudConnector>(core_, client);
}

void Cloud::Step(double dt) {
  Core& c = *core_;
  c.now += dt;
  // Peers to remove are collected first, since erasing them inside the loop would invalidate its
  // iterator.
  std::vector<PeerId> gone;
  for (auto& [peer, link] : c.links) {
    RoomService* service = c.ServiceOf(link->region);
    if (link->broken) {
      gone.push_back(peer);
      continue;
    }
    while (auto bytes = link->toServer.PopDue(c.now)) service->OnReceive(peer, *bytes, c.now);
    // A closed link goes once what was in flight has arrived.
    bool clientDone = link->clientClosed && link->toServer.queue.empty();
    // A client that has closed no longer receives, so its toClient queue would never empty and
    // must not be waited for.
    bool serverDone = link->serverClosed && (link->clientClosed || link->closeLost || link->toClient.queue.empty());
    if (clientDone || serverDone) gone.push_back(peer);
  }
  for (PeerId peer : gone) {
    // The transport keeps its link and reads it as broken or closed from here on.
    if (RoomService* service = c.ServiceOf(c.links[peer]->region)) service->OnDisconnect(peer, c.now);
    c.links.erase(peer);
  }
  // Runs last, so that messages delivered in this step count before time-outs are examined.
  for (auto& [region, service] : c.services) service->Advance(c.now);
}

double Cloud::Now() const { return core_->now; }

// Also clears the per-client settings, so conditions for one client must be set after the common
// ones. Carry looks conditions up for each datagram; those already queued keep their due time.
void Cloud::SetConditions(const LinkConditions& conditions) {
  core_->defaults = conditions;
  core_->perClient.clear();
}
void Cloud::SetConditions(const std::string& client, const LinkConditions& conditions) {
  core_->perClient[client] = conditions;
}

// The client sees Broken at once; the service learns of it in the next Step, which discards what
// was in flight.
void Cloud::BreakLink(const std::string& client) {
  for (auto& [peer, link] : core_->links)
    if (link->client == client) link->broken = true;
}

void Cloud::SetSilent(const std::string& client, bool isSilent) { core_->silent[client] = isSilent; }

RoomService* Cloud::Service(const std::string& region) { return core_->ServiceOf(region); }
int Cloud::OpenLinks() const { return static_cast<int>(core_->links.size()); }
const std::vector<std::string>& Cloud::Log() const { return core_->log; }

}  // namespace network
