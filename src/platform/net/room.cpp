#include "platform/net/room.h"

#include <algorithm>

namespace network {

Room::Room(std::string name, std::string gameVersion, RoomOptions options, Emit emit, Refuse refuse)
    : name_(std::move(name)),
      gameVersion_(std::move(gameVersion)),
      visible_(options.isVisible),
      maxPlayers_(options.maxPlayers <= 0 ? wire::kMaxPlayers : std::min(options.maxPlayers, wire::kMaxPlayers)),
      emit_(std::move(emit)),
      refuse_(std::move(refuse)) {}

bool Room::Full() const {
  return PlayerCount() >= maxPlayers_ || lastActor_ >= wire::kMaxActorNumber;
}

int Room::Join(PeerId peer, const std::string& nickName, double now) {
  if (Full()) return 0;
  int actor = ++lastActor_;
  members_.push_back({actor, peer, nickName});
  if (master_ == 0) master_ = actor;

  wire::Joined joined{name_, visible_, maxPlayers_, actor, master_, now, {}};
  for (const auto& m : members_) joined.players.push_back({m.actor, m.nickName});
  emit_(peer, joined);
  // The late joiner sees every live creation, in creation order, before any live traffic.
  for (const auto& c : creations_) emit_(peer, c);
  ToOthers(actor, wire::PlayerEntered{{actor, nickName}});
  return actor;
}

void Room::Leave(int actor) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.actor == actor; });
  if (it == members_.end()) return;
  members_.erase(it);

  std::vector<wire::Created> kept;
  for (auto& c : creations_) {
    if (c.ownerActor == actor) ToAll(wire::Destroyed{c.viewId});
    else kept.push_back(std::move(c));
  }
  creations_ = std::move(kept);
  ToAll(wire::PlayerLeft{actor});

  if (master_ == actor) {
    master_ = 0;
    for (const auto& m : members_)
      if (master_ == 0 || m.actor < master_) master_ = m.actor;
    if (master_ != 0) ToAll(wire::MasterSwitched{master_});
  }
}

void Room::Handle(int actor, const wire::Message& message, double now) {
  if (!FindMember(actor)) return;
  if (auto m = std::get_if<wire::Instantiate>(&message)) OnInstantiate(actor, *m, now);
  else if (auto d = std::get_if<wire::Destroy>(&message)) OnDestroy(actor, *d);
  else if (auto r = std::get_if<wire::Rpc>(&message)) OnRpc(actor, *r, now);
  else if (auto s = std::get_if<wire::State>(&message)) OnState(actor, *s, now);
  else if (auto sm = std::get_if<wire::SetMaster>(&message)) OnSetMaster(actor, *sm);
  else if (auto sv = std::get_if<wire::SetRoomVisible>(&message)) OnSetVisible(actor, *sv);
  else refuse_(actor, std::string("not a room message: ") + wire::TypeName(message));
}

void Room::OnInstantiate(int actor, const wire::Instantiate& m, double now) {
  if (m.prefab.empty()) return refuse_(actor, "creation without a prefab path");
  if (m.roomOwned && actor != master_) return refuse_(actor, "room-owned creation from a client that is not the master");
  // Ids come from the creator's own range, so no client can take over another's id.
  if (wire::ActorOfViewId(m.viewId) != actor || m.viewId % wire::kIdsPerActor == 0)
    return refuse_(actor, "network id outside the creator's range");
  if (FindCreation(m.viewId)) return refuse_(actor, "network id already in use");

  wire::Created created{m.viewId, m.roomOwned ? 0 : actor, actor, m.prefab, m.position, m.rotation,
                        m.group, m.data, std::min(m.sentAt, now)};
  creations_.push_back(created);
  ToOthers(actor, created);
}

void Room::OnDestroy(int actor, const wire::Destroy& m) {
  auto it = std::find_if(creations_.begin(), creations_.end(), [&](const wire::Created& c) { return c.viewId == m.viewId; });
  if (it == creations_.end()) return refuse_(actor, "destroy of an unknown network id");
  if (!Controls(actor, *it)) return refuse_(actor, "destroy by a client that does not own the object");
  creations_.erase(it);
  ToOthers(actor, wire::Destroyed{m.viewId});
}

void Room::OnRpc(int actor, const wire::Rpc& m, double now) {
  if (!FindCreation(m.viewId)) return refuse_(actor, "remote call on an unknown network id");
  if (m.method.empty()) return refuse_(actor, "remote call without a method name");
  // The sender is the actor the room knows, whatever the message claims.
  ToOthers(actor, wire::RpcEvent{m.viewId, actor, m.method, m.args, std::min(m.sentAt, now)});
}

void Room::OnState(int actor, const wire::State& m, double now) {
  const wire::Created* c = FindCreation(m.viewId);
  if (!c) return;  // the object may just have been destroyed; updates are expendable
  if (!Controls(actor, *c)) return refuse_(actor, "state update from a client that does not own the object");
  ToOthers(actor, wire::StateEvent{m.viewId, actor, std::min(m.sentAt, now), m.state});
}

void Room::OnSetMaster(int actor, const wire::SetMaster& m) {
  if (actor != master_) return refuse_(actor, "master hand-over by a client that is not the master");
  if (!FindMember(m.actor)) return refuse_(actor, "master hand-over to an actor not in the room");
  if (m.actor == master_) return;
  master_ = m.actor;
  ToAll(wire::MasterSwitched{master_});
}

void Room::OnSetVisible(int actor, const wire::SetRoomVisible& m) {
  visible_ = m.visible;
  ToOthers(actor, wire::RoomVisibility{m.visible});
}

const wire::Created* Room::FindCreation(int viewId) const {
  for (const auto& c : creations_)
    if (c.viewId == viewId) return &c;
  return nullptr;
}

bool Room::Controls(int actor, const wire::Created& creation) const {
  return creation.ownerActor == actor || (creation.ownerActor == 0 && actor == master_);
}

const Room::Member* Room::FindMember(int actor) const {
  for (const auto& m : members_)
    if (m.actor == actor) return &m;
  return nullptr;
}

void Room::ToOthers(int actor, const wire::Message& message) {
  for (const auto& m : members_)
    if (m.actor != actor) emit_(m.peer, message);
}

void Room::ToAll(const wire::Message& message) {
  for (const auto& m : members_) emit_(m.peer, message);
}

}  // namespace network
