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
  int creationsPerActor = 256;  // live player-owned creations of one actor
  int creationsPerRoom = 1024;  // live creations of the room, room-owned ones included
  // Memory the live creations (what a late joiner receives) take, decoded: a one-byte value
  // on the wire is a whole engine::Value in memory.
  size_t cachedBytes = 1 << 20;
  double sendTimeWindow = 5;  // seconds a send time may lie behind the room clock
};

// The memory of cached creations beyond one room: charged to an account of the creator's
// (its source address) when a creation is cached, released when it is forgotten. A charge
// that would pass a bound is refused, and so is the creation.
class CreationMemory {
 public:
  virtual ~CreationMemory() = default;
  virtual uint64_t AccountOf(PeerId peer) const = 0;
  virtual bool Reserve(uint64_t account, size_t bytes) = 0;
  virtual void Release(uint64_t account, size_t bytes) = 0;
};

// What a cached creation takes in memory: the message, its texts and its values.
size_t ResidentBytes(const wire::Created& created);

class Room {
 public:
  // Delivers one message to some peers of the room (encoded once for all of them).
  using Emit = std::function<void(const std::vector<PeerId>&, const wire::Message&)>;
  // Reports a message the room refused, with the reason. `strike`: the message broke a rule
  // (rather than losing a race with a destroy), which counts against the peer.
  using Refuse = std::function<void(int actor, const std::string& why, bool strike)>;

  Room(std::string name, std::string gameVersion, RoomOptions options, Emit emit, Refuse refuse, RoomLimits limits = {},
       CreationMemory* memory = nullptr);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& GameVersion() const { return gameVersion_; }
  bool Visible() const { return visible_; }
  int MaxPlayers() const { return maxPlayers_; }
  int PlayerCount() const { return static_cast<int>(members_.size()); }
  bool Full() const { return PlayerCount() >= maxPlayers_; }
  // Whether a player of this nick name can join: a place is free, and the member list that
  // its Joined carries still fits one message.
  bool Admits(const std::string& nickName) const;
  bool Empty() const { return members_.empty(); }
  int Master() const { return master_; }
  // The live creations, in creation order.
  std::vector<wire::Created> Creations() const { return {creations_.begin(), creations_.end()}; }
  size_t CachedBytes() const { return cachedBytes_; }

  // Adds a peer as a new actor: it receives Joined and then the live creations in creation
  // order; the others receive PlayerEntered. Returns the actor number, 0 when it is not
  // admitted (and nothing changed).
  int Join(PeerId peer, const std::string& nickName, double now);
  // Removes an actor: its player-owned objects are destroyed everywhere, the others learn
  // that it left, and if it was the master the lowest remaining actor takes over (and with
  // it the room-owned objects).
  void Leave(int actor);
  // A message from an actor of this room (creation, destroy, call, state, room settings).
  void Handle(int actor, const wire::Message& message, double now);

 private:
  struct Member {
    int actor;
    PeerId peer;
    std::string nickName;
  };
  void OnInstantiate(int actor, const wire::Instantiate& m, double now);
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
  std::vector<Member> members_;     // in join order
  std::vector<PeerId> recipients_;  // of the message being sent, kept for the next one
  size_t memberListBytes_ = 0;      // of members_ as Joined carries them
  int lastActor_ = 0;
  int master_ = 0;
  std::list<wire::Created> creations_;  // in creation order
  std::unordered_map<int, std::list<wire::Created>::iterator> byViewId_;
  struct Charge {
    size_t bytes;
    uint64_t account;
  };
  std::unordered_map<int, Charge> chargeOf_;  // view id -> its memory in the cache
  CreationMemory* memory_;
  std::unordered_map<int, int> ownedBy_;  // actor -> live player-owned creations
  size_t cachedBytes_ = 0;
};

}  // namespace network
