#pragma once
// One room of a room service: its actors, the master and its hand-over, the cache of live
// creations replayed to late joiners, and the relaying of remote calls and state updates.
// It deals in decoded messages and peer ids only, so it runs unchanged behind the in-process
// cloud, the offline loopback and the UDP relay.
//
// Trust is enforced here, against whatever a peer sends: the sender of every call is the
// actor the room knows for that peer; room-owned creations only from the master; a
// player-owned object belongs to its creator; only the owner (or the master, for room-owned
// objects) destroys an object or streams its state; only the master hands the role on or
// hides the room. The cache of creations is bounded, so no peer can make the room (or every
// late joiner) hold without end what it creates.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/message.h"

namespace network {

using PeerId = uint64_t;

// Bounds of a room: what the game creates in a round (a map, phase objects, twenty avatars)
// with a wide margin.
struct RoomLimits {
  int creationsPerActor = 256;      // live player-owned creations of one actor
  int creationsPerRoom = 1024;      // live creations of the room, room-owned ones included
  size_t cachedBytes = 1 << 20;     // wire bytes of the live creations a late joiner receives
  double sendTimeWindow = 5;        // seconds a send time may lie behind the room clock
};

class Room {
 public:
  // Delivers one message to some peers of the room (encoded once for all of them).
  using Emit = std::function<void(const std::vector<PeerId>&, const wire::Message&)>;
  // Reports a message the room refused, with the reason. `strike`: the message broke a rule
  // (rather than losing a race with a destroy), which counts against the peer.
  using Refuse = std::function<void(int actor, const std::string& why, bool strike)>;

  Room(std::string name, std::string gameVersion, RoomOptions options, Emit emit, Refuse refuse,
       RoomLimits limits = {});

  const std::string& Name() const { return name_; }
  const std::string& GameVersion() const { return gameVersion_; }
  bool Visible() const { return visible_; }
  int MaxPlayers() const { return maxPlayers_; }
  int PlayerCount() const { return static_cast<int>(members_.size()); }
  bool Full() const { return PlayerCount() >= maxPlayers_; }
  bool Empty() const { return members_.empty(); }
  int Master() const { return master_; }
  // The live creations, in creation order.
  std::vector<wire::Created> Creations() const { return {creations_.begin(), creations_.end()}; }
  size_t CachedBytes() const { return cachedBytes_; }

  // Adds a peer as a new actor: it receives Joined and then the live creations in creation
  // order; the others receive PlayerEntered. Returns the actor number, 0 when full.
  int Join(PeerId peer, const std::string& nickName, double now);
  // Removes an actor: its player-owned objects are destroyed everywhere, the others learn
  // that it left, and if it was the master the lowest remaining actor takes over (and with
  // it the room-owned objects).
  void Leave(int actor);
  // A message from an actor of this room (creation, destroy, call, state, room settings);
  // `wireBytes` is its size as it arrived.
  void Handle(int actor, const wire::Message& message, double now, size_t wireBytes);

 private:
  struct Member {
    int actor;
    PeerId peer;
    std::string nickName;
  };
  void OnInstantiate(int actor, const wire::Instantiate& m, double now, size_t wireBytes);
  void OnDestroy(int actor, const wire::Destroy& m);
  void OnRpc(int actor, const wire::Rpc& m, double now);
  void OnState(int actor, const wire::State& m, double now);
  void OnSetMaster(int actor, const wire::SetMaster& m);
  void OnSetVisible(int actor, const wire::SetRoomVisible& m);

  int NextActor() const;
  double SendTime(double sentAt, double now) const;
  const wire::Created* FindCreation(int viewId) const;
  void Forget(int viewId);
  bool Controls(int actor, const wire::Created& creation) const;
  const Member* FindMember(int actor) const;
  void ToOthers(int actor, const wire::Message& message);
  void ToAll(const wire::Message& message);

  std::string name_;
  std::string gameVersion_;
  bool visible_;
  int maxPlayers_;
  Emit emit_;
  Refuse refuse_;
  RoomLimits limits_;
  std::vector<Member> members_;  // in join order
  int lastActor_ = 0;
  int master_ = 0;
  std::list<wire::Created> creations_;  // in creation order
  std::unordered_map<int, std::list<wire::Created>::iterator> byViewId_;
  std::unordered_map<int, size_t> bytesOf_;      // view id -> its wire bytes in the cache
  std::unordered_map<int, int> ownedBy_;         // actor -> live player-owned creations
  size_t cachedBytes_ = 0;
};

}  // namespace network
