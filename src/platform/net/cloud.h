#pragma once
// The in-process backend: one room service per region shared by several worlds of one
// process, with settable one-way latency, jitter and loss, all in simulated time. The owner
// steps the cloud and the client worlds in turn with the same frame length.
//
// Loss follows a reliable UDP transport: a lost datagram of the reliable channel is sent
// again (it arrives later, and what follows it on that channel waits behind it); a lost
// unreliable datagram (time probes, state updates) is gone.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/room_service.h"
#include "platform/net/transport.h"

namespace network {

struct LinkConditions {
  double latency = 0.03;  // one way, seconds
  double jitter = 0;      // each datagram's delay varies by up to this much either way
  double loss = 0;        // probability that a datagram is lost, 0 to 1
};

class Cloud {
 public:
  struct Config {
    std::string appId;  // empty: any application id is accepted
    std::vector<std::string> regions = {"kr", "jp", "asia", "eu", "us", "usw", "cae", "au", "sa", "@in", "ru", "rue"};
    std::string bestRegion = "kr";  // what an empty region resolves to
    int maxUsers = 0;               // concurrent users per region; 0: no limit
    double peerTimeout = 10;
    uint64_t seed = 1;
  };

  explicit Cloud(Config config);
  Cloud() : Cloud(Config{}) {}
  ~Cloud();
  Cloud(const Cloud&) = delete;
  Cloud& operator=(const Cloud&) = delete;

  // The connector a client named `client` uses; the name identifies its links below.
  std::shared_ptr<Connector> ConnectorFor(const std::string& client);

  // Advances the cloud's clock, hands due datagrams to the services and runs their
  // time-outs. Datagrams to clients are picked up by their Receive once due.
  void Step(double dt);
  double Now() const;

  // Link conditions for every link (present and future) or for one client's links.
  void SetConditions(const LinkConditions& conditions);
  void SetConditions(const std::string& client, const LinkConditions& conditions);
  // The client's current link fails (the client sees a broken connection; the service
  // loses the peer).
  void BreakLink(const std::string& client);
  // While silent, everything on the client's links is lost, both ways.
  void SetSilent(const std::string& client, bool silent);

  // The service of a region (created on first use); null for an unknown region.
  RoomService* Service(const std::string& region);
  int OpenLinks() const;
  // Lines the services logged (refused and malformed messages).
  const std::vector<std::string>& Log() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace network
