#pragma once
// The relay's side of ENet/UDP: one ENet host on a local address whose peers are the room
// service's peers. Bytes in, bytes out: what arrives goes to the service with the time of
// the given clock, what the service sends goes out on the channel its delivery names.
// Single-threaded: the owner calls Poll in a loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/net/room_service.h"

struct _ENetHost;
struct _ENetPeer;

namespace network {

class EnetServer : private RoomService::Host {
 public:
  struct Config {
    std::string bindAddress = "127.0.0.1";  // an IPv4 address; "0.0.0.0" for every interface
    uint16_t port = 0;                      // 0: any free port (see Port())
    RoomService::Config service;            // its maxUsers also sizes ENet's peer table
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
  // Handles what arrives within `waitMs` (at most one wait; whatever is queued after it is
  // handled too), runs the service's time-outs and puts the answers on the wire.
  void Poll(int waitMs);

  const RoomService& Service() const { return *service_; }
  size_t LinkCount() const { return peers_.size(); }

 private:
  void OnConnect(_ENetPeer* peer, uint32_t word);
  void OnReceive(_ENetPeer* peer, std::string_view bytes);
  void OnDisconnect(_ENetPeer* peer);
  void LogOutgoing(PeerId peer, const std::string& bytes);

  // RoomService::Host
  void Send(PeerId peer, std::string bytes, Delivery delivery) override;
  void Close(PeerId peer) override;
  void Log(const std::string& line) override;

  Clock clock_;
  LogSink log_;
  _ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  std::unique_ptr<RoomService> service_;
  std::map<PeerId, _ENetPeer*> peers_;
  std::map<PeerId, std::string> roomOf_;  // for the log only
  PeerId nextPeer_ = 1;
};

}  // namespace network
