#pragma once
// A room service: the peers connected to one region, their greeting, matchmaking over the
// rooms and time-outs. Bytes in, bytes out: the host (in-process cloud, offline loopback or
// UDP relay) feeds it datagrams with the time and carries out what it sends. Its clock is
// the rooms' time base: the network time all clients synchronise to.
//
// Fair use: a peer must greet first and soon; each peer has a budget of messages, bytes and
// joins (what a full room's master needs, several times over). What goes over the budget is
// dropped and the peer warned; a peer that keeps on, or whose messages keep breaking the
// rules, is disconnected. Refusals reach the log at a bounded rate.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/log_limiter.h"
#include "platform/net/rate_budget.h"
#include "platform/net/room.h"
#include "platform/net/transport.h"

namespace network {

struct FairUse {
  double messagesPerSecond = 400;  // a master streaming twenty avatars sends about 200
  double messageBurst = 1000;
  double bytesPerSecond = 128 * 1024;
  double byteBurst = 512 * 1024;
  double joinsPerSecond = 0.5;
  double joinBurst = 8;
  // The joins of all the peers of one source address: a new link starts with a full budget
  // of its own, so without this one a client that reconnects joins as often as it likes.
  double addressJoinsPerSecond = 4;
  double addressJoinBurst = 64;
  int droppedBeforeDisconnect = 500;  // messages over the budget after the warning
  double strikesPerSecond = 0.2;      // refused messages (broken rules) a peer may send
  double strikeBurst = 10;

  // No budget at all: for a service inside the client itself.
  static FairUse Unlimited() {
    constexpr double kEndless = 1e18;
    return {.messagesPerSecond = kEndless,
            .messageBurst = kEndless,
            .bytesPerSecond = kEndless,
            .byteBurst = kEndless,
            .joinsPerSecond = kEndless,
            .joinBurst = kEndless,
            .addressJoinsPerSecond = kEndless,
            .addressJoinBurst = kEndless,
            .droppedBeforeDisconnect = 1 << 30,
            .strikesPerSecond = kEndless,
            .strikeBurst = kEndless};
  }
};

class RoomService : private CreationMemory {
 public:
  struct Config {
    std::string appId;           // empty: any application id is accepted
    std::string region;          // reported to clients in Welcome
    int maxUsers = 0;            // concurrent greeted peers; 0: no limit
    double peerTimeout = 10;     // seconds of silence after which a peer is dropped
    double greetingTimeout = 2;  // seconds a new peer has to send its Hello
    FairUse fairUse;
    RoomLimits room;
    // Memory the cached creations of all rooms take, decoded, from one source address and in
    // all; a creation that would pass either is refused. Peers of no known address (inside
    // the process) count towards the whole only.
    size_t creationMemoryPerAddress = 16u << 20;
    size_t creationMemory = 256u << 20;
  };
  // What the service asks of its host.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void Send(PeerId peer, std::string bytes, Delivery delivery) = 0;
    // An unreliable message that supersedes any unsent one of the same key (a state update
    // of one object): a host that holds messages back may keep only the one sent last.
    virtual void SendLatest(PeerId peer, std::string bytes, Supersedes latest) {
      (void)latest;
      Send(peer, std::move(bytes), Delivery::Unreliable);
    }
    // One message to several peers (a room's fan-out); a `latest` with a key sends it as by
    // SendLatest. A host may share the bytes among the peers instead of copying them.
    virtual void SendToMany(const std::vector<PeerId>& peers, const std::string& bytes, Delivery delivery,
                            Supersedes latest) {
      for (PeerId p : peers) {
        if (latest.key)
          SendLatest(p, bytes, latest);
        else
          Send(p, bytes, delivery);
      }
    }
    // Closes the link to a peer after what was sent to it so far.
    virtual void Close(PeerId peer) = 0;
    // A line for the operator's log (refused and malformed messages).
    virtual void Log(const std::string&) {}
  };

  RoomService(Config config, Host& host);
  ~RoomService();

  // `address`: the peer's source address (its IPv4 address), 0 when it has none.
  void OnConnect(PeerId peer, double now, uint32_t address = 0);
  void OnReceive(PeerId peer, std::string_view bytes, double now);
  // The link to a peer is gone: it leaves its room.
  void OnDisconnect(PeerId peer, double now);
  // Drops peers that have been silent for longer than the time-out, or have not greeted.
  void Advance(double now);

  size_t PeerCount() const { return peers_.size(); }
  size_t RoomCount() const { return rooms_.size(); }
  const Room* FindRoom(const std::string& gameVersion, const std::string& name) const;
  // Messages refused so far (bad bytes, broken trust rules, over budget); for tests and the
  // operator.
  int Refusals() const { return refusals_; }
  // Memory of the cached creations, decoded, in all.
  size_t CreationBytes() const { return creationBytes_; }

 private:
  struct Peer;
  void Dispatch(Peer& peer, const wire::Message& message, double now);
  void OnHello(Peer& peer, const wire::Hello& m, double now);
  bool MayJoin(Peer& peer, bool random, double now);
  bool AddressMayJoin(uint32_t address, double now);
  void OnJoinRandom(Peer& peer, const wire::JoinRandom& m, double now);
  void OnJoinOrCreate(Peer& peer, const std::string& name, const RoomOptions& options, bool mayJoin, double now);
  void EnterRoom(Peer& peer, Room& room, double now);
  void LeaveRoom(Peer& peer);
  Room* RoomOf(const Peer& peer) const;
  std::string NewRoomName();
  void SendTo(PeerId peer, const wire::Message& message);
  void SendToAll(const std::vector<PeerId>& peers, const wire::Message& message);
  void Refuse(Peer& peer, const std::string& why, bool strike, double now);
  void OverBudget(Peer& peer, double now);
  void Disconnect(PeerId peer, const wire::Message& goodbye, const std::string& why, double now);
  void DropPeer(PeerId peer);
  // CreationMemory: accounts by source address.
  uint64_t AccountOf(PeerId peer) const override;
  bool Reserve(uint64_t account, size_t bytes) override;
  void Release(uint64_t account, size_t bytes) override;

  Config config_;
  Host& host_;
  std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;  // looked up for every message
  // Before the rooms: a room releases its creations' memory as it goes.
  size_t creationBytes_ = 0;
  std::unordered_map<uint64_t, size_t> creationBytesOf_;  // by account, when not 0
  // Rooms by game version and name; `order_` keeps creation order for matchmaking.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;
  std::vector<Room*> order_;
  // Join budgets by source address; one that has refilled holds nothing worth keeping.
  std::unordered_map<uint32_t, RateBudget> addressJoins_;
  double nextAddressSweep_ = 0;
  size_t serialCursor_ = 0;
  uint64_t roomCounter_ = 0;
  int refusals_ = 0;
  int greeted_ = 0;
  double nextSweep_ = 0;
  int roomStrikes_ = 0;  // strikes a room reported while handling one message
  double now_ = 0;       // the time of the message being handled
  LogLimiter log_;
};

}  // namespace network
