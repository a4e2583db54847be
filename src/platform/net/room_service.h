#pragma once
// A room service: the peers connected to one region, their greeting, matchmaking over the
// rooms and time-outs. Bytes in, bytes out: the host (in-process cloud, offline loopback or
// UDP relay) feeds it datagrams with the time and carries out what it sends. Its clock is
// the rooms' time base: the network time all clients synchronise to.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/room.h"
#include "platform/net/transport.h"

namespace network {

class RoomService {
 public:
  struct Config {
    std::string appId;        // empty: any application id is accepted
    std::string region;       // reported to clients in Welcome
    int maxUsers = 0;         // concurrent greeted peers; 0: no limit
    double peerTimeout = 10;  // seconds of silence after which a peer is dropped
  };
  // What the service asks of its host.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void Send(PeerId peer, std::string bytes, Delivery delivery) = 0;
    // Closes the link to a peer after what was sent to it so far.
    virtual void Close(PeerId peer) = 0;
    // A line for the operator's log (refused and malformed messages).
    virtual void Log(const std::string&) {}
  };

  RoomService(Config config, Host& host);
  ~RoomService();

  void OnConnect(PeerId peer, double now);
  void OnReceive(PeerId peer, std::string_view bytes, double now);
  // The link to a peer is gone: it leaves its room.
  void OnDisconnect(PeerId peer, double now);
  // Drops peers that have been silent for longer than the time-out.
  void Advance(double now);

  size_t PeerCount() const { return peers_.size(); }
  size_t RoomCount() const { return rooms_.size(); }
  const Room* FindRoom(const std::string& gameVersion, const std::string& name) const;
  // Messages refused so far (bad bytes, broken trust rules); for tests and the operator.
  int Refusals() const { return refusals_; }

 private:
  struct Peer;
  void Dispatch(Peer& peer, const wire::Message& message, double now);
  void OnHello(Peer& peer, const wire::Hello& m, double now);
  void OnJoinRandom(Peer& peer, const wire::JoinRandom& m, double now);
  void OnJoinOrCreate(Peer& peer, const std::string& name, const RoomOptions& options, bool mayJoin, double now);
  void EnterRoom(Peer& peer, Room& room, double now);
  void LeaveRoom(Peer& peer);
  Room* RoomOf(const Peer& peer) const;
  std::string NewRoomName();
  void SendTo(PeerId peer, const wire::Message& message);
  void Refuse(PeerId peer, const std::string& why);
  void DropPeer(PeerId peer);

  Config config_;
  Host& host_;
  std::map<PeerId, std::unique_ptr<Peer>> peers_;
  // Rooms by game version and name; `order_` keeps creation order for matchmaking.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;
  std::vector<Room*> order_;
  size_t serialCursor_ = 0;
  uint64_t roomCounter_ = 0;
  int refusals_ = 0;
};

}  // namespace network
