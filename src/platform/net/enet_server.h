#pragma once
// The relay's side of ENet/UDP: one ENet host on a local address whose peers are the room
// service's peers. Bytes in, bytes out: what arrives goes to the service with the time of
// the given clock; what the service sends is held until the next tick and then leaves as one
// batch per peer and channel (docs/protocol.md, "On ENet"), so that a tick costs one
// datagram per peer rather than one per message. Single-threaded: the owner calls Poll in a
// loop.
//
// Against hostile links: connect requests are rate-limited per source address, a handshake
// that does not complete within the greeting time-out is reset, a source address holds a
// bounded number of peers, and a peer whose queued outgoing bytes pass a cap (a receiver
// that does not keep up) is dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/log_limiter.h"
#include "platform/net/rate_budget.h"
#include "platform/net/room_service.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace network {

// What an ENet host has put on the wire: UDP payload bytes and datagrams.
struct WireStats {
  uint64_t bytes = 0;
  uint64_t datagrams = 0;
};

class EnetServer : private RoomService::Host {
 public:
  struct Config {
    std::string bindAddress = "127.0.0.1";  // an IPv4 address; "0.0.0.0" for every interface
    uint16_t port = 0;                      // 0: any free port (see Port())
    RoomService::Config service;            // its maxUsers also sizes ENet's peer table
    double tickRate = 30;                   // batches sent per second
    size_t maxQueuedBytes = 2 << 20;        // per peer; above twice a room's creation cache
    size_t peersPerAddress = 64;            // links from one IP address (players behind one NAT)
    double connectsPerSecond = 2;           // connect requests from one IP:port
    double connectBurst = 8;
  };
  using Clock = std::function<double()>;  // seconds; the rooms' time base
  using LogSink = std::function<void(const std::string& line)>;

  // Throws std::invalid_argument for an address that is not an IPv4 address and
  // std::runtime_error when the address cannot be bound.
  EnetServer(Config config, Clock clock, LogSink log);
  // Closes every link (the clients see it closed by the service).
  ~EnetServer() override;
  EnetServer(const EnetServer&) = delete;
  EnetServer& operator=(const EnetServer&) = delete;

  // The port actually bound.
  uint16_t Port() const { return port_; }
  // Handles what arrives within `waitMs` (at most one wait, and never past the next tick;
  // whatever is queued after it is handled too), runs the service's time-outs and, when a
  // tick is due, puts the held messages on the wire.
  void Poll(int waitMs);

  const RoomService& Service() const { return *service_; }
  size_t LinkCount() const { return links_.size(); }
  WireStats Sent() const;

 private:
  struct Link;
  friend int InterceptDatagram(_ENetHost* host, _ENetEvent* event);
  bool AdmitConnect(uint32_t ip, uint16_t port);
  void OnConnect(_ENetPeer* peer, uint32_t word);
  void OnReceive(_ENetPeer* peer, std::string_view bytes);
  void OnDisconnect(_ENetPeer* peer);
  void Tick();
  void FlushLink(PeerId id, Link& link);
  static void Hold(Link& link, const std::string& reliable);
  void ResetStalledHandshakes(double now);
  void LogOutgoing(PeerId peer, const std::string& bytes);

  // RoomService::Host
  void Send(PeerId peer, std::string bytes, Delivery delivery) override;
  void SendLatest(PeerId peer, std::string bytes, uint64_t key) override;
  void SendToMany(const std::vector<PeerId>& peers, const std::string& bytes, Delivery delivery,
                  uint64_t latestKey) override;
  void Close(PeerId peer) override;
  void Log(const std::string& line) override;

  Config config_;
  Clock clock_;
  LogSink log_;
  _ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  std::unique_ptr<RoomService> service_;
  std::map<PeerId, std::unique_ptr<Link>> links_;
  std::map<PeerId, std::string> roomOf_;  // for the log only
  PeerId nextPeer_ = 1;
  double nextTick_ = 0;
  double nextHandshakeSweep_ = 0;
  struct Source {
    RateBudget connects;
    double lastSeen;
  };
  std::unordered_map<uint64_t, Source> sources_;  // connect budgets by IP:port
  struct Handshake {
    uint32_t connectId;
    double since;
  };
  std::unordered_map<_ENetPeer*, Handshake> handshakes_;  // peer slots mid-handshake
  LogLimiter limitedLog_;
};

}  // namespace network
