#include "platform/net/room.h"

#include <algorithm>

namespace network {

namespace {
// Bookkeeping of one cached creation besides the message: its list node and its entries in
// the tables by id.
constexpr size_t kCacheEntryBytes = 160;

size_t HeapBytes(const std::string& s) { return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0; }
size_t HeapBytes(const engine::ValueList& list) {
  size_t total = list.capacity() * sizeof(engine::Value);
  for (const engine::Value& v : list) {
    if (auto text = std::get_if<std::string>(&v.v))
      total += HeapBytes(*text);
    else if (auto nested = std::get_if<engine::ValueList>(&v.v))
      total += HeapBytes(*nested);
  }
  return total;
}
// A Joined: version, type, the room's name, visible, max players, two actors, the time and
// the member count; then an actor and a nick name per member.
constexpr size_t kJoinedFixedBytes = 2 + 2 + 1 + 1 + 4 + 4 + 8 + 2;
size_t MemberBytes(const std::string& nickName) { return 4 + 2 + nickName.size(); }
}  // namespace

size_t ResidentBytes(const wire::Created& created) {
  return sizeof created + kCacheEntryBytes + HeapBytes(created.prefab) + HeapBytes(created.data);
}

Room::Room(std::string name, std::string gameVersion, RoomOptions options, Emit emit, Refuse refuse, RoomLimits limits,
           CreationMemory* memory)
    : name_(std::move(name)),
      gameVersion_(std::move(gameVersion)),
      visible_(options.isVisible),
      maxPlayers_(options.maxPlayers <= 0 ? wire::kMaxPlayers : std::min(options.maxPlayers, wire::kMaxPlayers)),
      emit_(std::move(emit)),
      refuse_(std::move(refuse)),
      limits_(limits),
      memory_(memory) {}

Room::~Room() {
  if (memory_)
    for (const auto& [id, charge] : chargeOf_) memory_->Release(charge.account, charge.bytes);
}

// Actor numbers count joins from 1. Once the count reaches the top of the id range, numbers
// of actors that left are taken again, lowest first, preferring one whose id range holds no
// live room-owned creation; so a room never runs out of numbers.
int Room::NextActor() const {
  if (lastActor_ < wire::kMaxActorNumber) return lastActor_ + 1;
  std::vector<bool> member(wire::kMaxActorNumber + 1), rangeInUse(wire::kMaxActorNumber + 1);
  for (const auto& m : members_) member[m.actor] = true;
  for (const auto& c : creations_) rangeInUse[wire::ActorOfViewId(c.viewId)] = true;
  int fallback = 0;
  for (int a = 1; a <= wire::kMaxActorNumber; ++a) {
    if (member[a]) continue;
    if (!rangeInUse[a]) return a;
    if (fallback == 0) fallback = a;
  }
  return fallback;
}

bool Room::Admits(const std::string& nickName) const {
  return !Full() &&
         kJoinedFixedBytes + name_.size() + memberListBytes_ + MemberBytes(nickName) <= wire::kMaxMessageBytes;
}

int Room::Join(PeerId peer, const std::string& nickName, double now) {
  if (!Admits(nickName)) return 0;
  int actor = NextActor();
  if (actor == 0) return 0;
  lastActor_ = std::max(lastActor_, actor);
  members_.push_back({actor, peer, nickName});
  memberListBytes_ += MemberBytes(nickName);
  if (master_ == 0) master_ = actor;

  wire::Joined joined{name_, visible_, maxPlayers_, actor, master_, now, {}};
  for (const auto& m : members_) joined.players.push_back({m.actor, m.nickName});
  emit_({peer}, joined);
  // The late joiner sees every live creation, in creation order, before any live traffic.
  for (const auto& c : creations_) emit_({peer}, c);
  ToOthers(actor, wire::PlayerEntered{{actor, nickName}});
  return actor;
}

void Room::Leave(int actor) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.actor == actor; });
  if (it == members_.end()) return;
  memberListBytes_ -= MemberBytes(it->nickName);
  members_.erase(it);

  std::vector<int> gone;
  for (const auto& c : creations_)
    if (c.ownerActor == actor) gone.push_back(c.viewId);
  for (int id : gone) {
    Forget(id);
    ToAll(wire::Destroyed{id});
  }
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
  if (auto m = std::get_if<wire::Instantiate>(&message))
    OnInstantiate(actor, *m, now);
  else if (auto d = std::get_if<wire::Destroy>(&message))
    OnDestroy(actor, *d);
  else if (auto r = std::get_if<wire::Rpc>(&message))
    OnRpc(actor, *r, now);
  else if (auto s = std::get_if<wire::State>(&message))
    OnState(actor, *s, now);
  else if (auto sm = std::get_if<wire::SetMaster>(&message))
    OnSetMaster(actor, *sm);
  else if (auto sv = std::get_if<wire::SetRoomVisible>(&message))
    OnSetVisible(actor, *sv);
  else
    refuse_(actor, std::string("not a room message: ") + wire::TypeName(message), true);
}

void Room::OnInstantiate(int actor, const wire::Instantiate& m, double now) {
  if (m.prefab.empty()) return refuse_(actor, "creation without a prefab path", true);
  if (m.roomOwned && actor != master_)
    return refuse_(actor, "room-owned creation from a client that is not the master", true);
  // Ids come from the creator's own range, so no client can take over another's id.
  if (wire::ActorOfViewId(m.viewId) != actor || m.viewId % wire::kIdsPerActor == 0)
    return refuse_(actor, "network id outside the creator's range", true);
  if (FindCreation(m.viewId)) return refuse_(actor, "network id already in use", true);
  if (static_cast<int>(creations_.size()) >= limits_.creationsPerRoom)
    return refuse_(actor, "the room holds as many creations as it may", true);
  if (!m.roomOwned && ownedBy_[actor] >= limits_.creationsPerActor)
    return refuse_(actor, "the actor holds as many creations as it may", true);

  wire::Created created{m.viewId, m.roomOwned ? 0 : actor, actor, m.prefab, m.position, m.rotation, m.group,
                        m.data,   SendTime(m.sentAt, now)};
  size_t bytes = ResidentBytes(created);
  if (cachedBytes_ + bytes > limits_.cachedBytes)
    return refuse_(actor, "the room's creations hold as much memory as they may", true);
  uint64_t account = memory_ ? memory_->AccountOf(FindMember(actor)->peer) : 0;
  if (memory_ && !memory_->Reserve(account, bytes))
    return refuse_(actor, "the creations of its address or of the whole service hold as much memory as they may", true);
  creations_.push_back(created);
  byViewId_[m.viewId] = std::prev(creations_.end());
  chargeOf_[m.viewId] = {bytes, account};
  cachedBytes_ += bytes;
  if (!m.roomOwned) ++ownedBy_[actor];
  ToOthers(actor, created);
}

void Room::OnDestroy(int actor, const wire::Destroy& m) {
  const wire::Created* c = FindCreation(m.viewId);
  if (!c) return refuse_(actor, "destroy of an unknown network id", false);
  if (!Controls(actor, *c)) return refuse_(actor, "destroy by a client that does not own the object", true);
  Forget(m.viewId);
  ToOthers(actor, wire::Destroyed{m.viewId});
}

void Room::OnRpc(int actor, const wire::Rpc& m, double now) {
  if (m.method.empty()) return refuse_(actor, "remote call without a method name", true);
  if (!FindCreation(m.viewId)) return refuse_(actor, "remote call on an unknown network id", false);
  // The sender is the actor the room knows, whatever the message claims.
  ToOthers(actor, wire::RpcEvent{m.viewId, actor, m.method, m.args, SendTime(m.sentAt, now)});
}

void Room::OnState(int actor, const wire::State& m, double now) {
  const wire::Created* c = FindCreation(m.viewId);
  if (!c) return;  // the object may just have been destroyed; updates are expendable
  if (!Controls(actor, *c)) return refuse_(actor, "state update from a client that does not own the object", true);
  ToOthers(actor, wire::StateEvent{m.viewId, actor, SendTime(m.sentAt, now), m.state});
}

void Room::OnSetMaster(int actor, const wire::SetMaster& m) {
  if (actor != master_) return refuse_(actor, "master hand-over by a client that is not the master", true);
  if (!FindMember(m.actor)) return refuse_(actor, "master hand-over to an actor not in the room", false);
  if (m.actor == master_) return;
  master_ = m.actor;
  ToAll(wire::MasterSwitched{master_});
}

void Room::OnSetVisible(int actor, const wire::SetRoomVisible& m) {
  if (actor != master_) return refuse_(actor, "room visibility set by a client that is not the master", true);
  visible_ = m.visible;
  ToOthers(actor, wire::RoomVisibility{m.visible});
}

// A send time is believed within a window behind the room clock; one ahead of the clock or
// further behind is pulled to the window's edge.
double Room::SendTime(double sentAt, double now) const { return std::clamp(sentAt, now - limits_.sendTimeWindow, now); }

const wire::Created* Room::FindCreation(int viewId) const {
  auto it = byViewId_.find(viewId);
  return it == byViewId_.end() ? nullptr : &*it->second;
}

void Room::Forget(int viewId) {
  auto it = byViewId_.find(viewId);
  if (it == byViewId_.end()) return;
  if (it->second->ownerActor != 0) --ownedBy_[it->second->ownerActor];
  auto charge = chargeOf_.find(viewId);
  cachedBytes_ -= charge->second.bytes;
  if (memory_) memory_->Release(charge->second.account, charge->second.bytes);
  chargeOf_.erase(charge);
  creations_.erase(it->second);
  byViewId_.erase(it);
}

bool Room::Controls(int actor, const wire::Created& creation) const {
  return creation.ownerActor == actor || (creation.ownerActor == 0 && actor == master_);
}

const Room::Member* Room::FindMember(int actor) const {
  for (const auto& m : members_)
    if (m.actor == actor) return &m;
  return nullptr;
}

// The emit callback sends without coming back into the room, so one list serves every message.
void Room::ToOthers(int actor, const wire::Message& message) {
  recipients_.clear();
  for (const auto& m : members_)
    if (m.actor != actor) recipients_.push_back(m.peer);
  if (!recipients_.empty()) emit_(recipients_, message);
}

void Room::ToAll(const wire::Message& message) { ToOthers(0, message); }

}  // namespace network
