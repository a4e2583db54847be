#pragma once
// One room of a room service: its actors, the master and its hand-over, the cache of live
// creations replayed to late joiners, and the relaying of remote calls and state updates.
// It deals in decoded messages and peer ids only, so it runs unchanged behind the in-process
// cloud, the offline loopback and the UDP relay.
//
// Trust is enforced here, against whatever a peer sends: the sender of every call is the
// actor the room knows for that peer; room-owned creations only from the master; a
// player-owned object belongs to its creator; only the owner (or the master, for room-owned
// objects) destroys an object or streams its state; only the master hands the role on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/message.h"

namespace network {

using PeerId = uint64_t;

class Room {
 public:
  // Delivers one message to one peer of the room.
  using Emit = std::function<void(PeerId, const wire::Message&)>;
  // Reports a message the room refused, with the reason.
  using Refuse = std::function<void(int actor, const std::string& why)>;

  Room(std::string name, std::string gameVersion, RoomOptions options, Emit emit, Refuse refuse);

  const std::string& Name() const { return name_; }
  const std::string& GameVersion() const { return gameVersion_; }
  bool Visible() const { return visible_; }
  int MaxPlayers() const { return maxPlayers_; }
  int PlayerCount() const { return static_cast<int>(members_.size()); }
  bool Full() const;
  bool Empty() const { return members_.empty(); }
  int Master() const { return master_; }
  // The live creations, in creation order.
  const std::vector<wire::Created>& Creations() const { return creations_; }

  // Adds a peer as a new actor: it receives Joined and then the live creations in creation
  // order; the others receive PlayerEntered. Returns the actor number, 0 when full.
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

  const wire::Created* FindCreation(int viewId) const;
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
  std::vector<Member> members_;  // in join order
  int lastActor_ = 0;
  int master_ = 0;
  std::vector<wire::Created> creations_;
};

}  // namespace network
