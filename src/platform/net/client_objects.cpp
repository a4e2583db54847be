// Network objects on the client: creation (local and from the room), ownership, the
// registry of views, remote calls and the state stream.
#include "platform/net/client_impl.h"
#include "platform/net/codec.h"
#include "platform/net/stream_ticks.h"

namespace network {

void Client::Impl::ClearRoom() {
  // Network objects belong to the room: leaving it removes them here.
  for (auto& [id, ref] : views)
    if (NetworkView* v = ref.Get()) world.Destroy(&v->gameObject());
  views.clear();
  room.reset();
}

bool Client::Impl::IsMaster() const { return room && room->master == room->localActor && room->handingOverTo == 0; }

bool Client::Impl::Controls(const NetworkView& view) const {
  if (!room) return false;
  return view.ownerActor_ == room->localActor || (view.ownerActor_ == 0 && IsMaster());
}

int Client::Impl::AllocateViewId() {
  int base = room->localActor * wire::kIdsPerActor;
  while (nextViewCounter < wire::kIdsPerActor) {
    int id = base + nextViewCounter++;
    if (!views.count(id)) return id;
  }
  return 0;
}

engine::GameObject* Client::Impl::Create(const std::string& path, engine::Vec3 position, engine::Quat rotation,
                                         int group, CreationData data, bool roomOwned) {
  if (!self.InRoom()) {
    engine::LogError("network creation of ", path, " outside a room");
    return nullptr;
  }
  if (roomOwned && !self.IsMasterClient()) {
    engine::LogError("network creation of room object ", path, " refused: only the master creates room objects");
    return nullptr;
  }
  if (!world.LoadPrefab(path)) {
    engine::LogError("network creation: no prefab at ", path);
    return nullptr;
  }
  int id = AllocateViewId();
  if (id == 0) {
    engine::LogError("network creation of ", path, ": this client has used up its network ids");
    return nullptr;
  }
  wire::Instantiate request{id, roomOwned, path, position, rotation, group, std::move(data), self.Time()};
  std::string error;
  if (!wire::Encode(request, &error)) {
    engine::LogError("network creation of ", path, ": ", error);
    return nullptr;
  }
  int local = room->localActor;
  wire::Created created{id,    roomOwned ? 0 : local, local,         path, position, rotation,
                        group, request.data,          request.sentAt};
  Queue(request);
  return Spawn(created);
}

engine::GameObject* Client::Impl::Spawn(const wire::Created& created) {
  const engine::Prefab* prefab = world.LoadPrefab(created.prefab);
  if (!prefab) {
    engine::LogError("network object ", created.viewId, ": no prefab at ", created.prefab);
    return nullptr;
  }
  prefab->Read();  // the readable copy is built now, so that its view does not take the spawn
  PendingSpawn spawn{&created};
  spawning = &spawn;
  engine::GameObject* object = world.Instantiate(*prefab, created.position, created.rotation);
  if (!spawn.claimedBy) {
    engine::LogWarning("prefab ", created.prefab, " has no NetworkView; one is added after creation");
    object->AddComponent<NetworkView>();
  }
  spawning = nullptr;
  if (spawn.claimedBy) views[created.viewId] = engine::Ref<NetworkView>(spawn.claimedBy);
  return object;
}

// Online, on the room's ticks of the service's clock, which every member of the room shares;
// offline, every interval from the join.
void Client::Impl::StreamStates(double now) {
  if (!self.InRoom()) return;
  bool onTicks = synced && !offline;
  double sentAt = self.Time();
  double clock = onTicks ? sentAt : now;
  double interval = 1.0 / streamRate;
  // A due time further off than one interval was set on the other clock: it is due now.
  if (clock < nextStream && nextStream - clock <= interval) return;
  if (onTicks) {
    nextStream = NextStreamTick(clock, interval, StreamPhase(room->name, interval));
  } else {
    nextStream += interval;
    if (nextStream <= now) nextStream = now + interval;
  }
  for (auto& [id, ref] : views) {
    NetworkView* v = ref.Get();
    if (!v || v->observers_.empty() || !Controls(*v) || !v->gameObject().ActiveInHierarchy()) continue;
    wire::State update{id, sentAt, {}};
    for (StateObserver* o : v->observers_) o->WriteState(update.state);
    Queue(update);
  }
}

bool Client::Impl::SendRpc(NetworkView& view, const std::string& method, Target target, const engine::Args& args) {
  if (!self.InRoom() || view.viewId_ == 0 || self.FindView(view.viewId_) != &view) {
    engine::LogError("remote call \"", method, "\" on ", view.gameObject().Name(), ": not a live network object");
    return false;
  }
  wire::Rpc call{view.viewId_, method, args, self.Time()};
  std::string error;
  if (method.empty() || !wire::Encode(call, &error)) {
    engine::LogError("remote call \"", method, "\" cannot be sent: ", method.empty() ? "no method name" : error);
    return false;
  }
  Queue(call);
  // A call to all runs here at once, before the sending code goes on.
  if (target == Target::All &&
      !view.gameObject().CallMethod(method, args, engine::CallInfo{room->localActor, call.sentAt}))
    engine::LogWarning("remote call \"", method, "\" on ", view.gameObject().Name(),
                       ": no such method or the arguments do not fit");
  return true;
}

// --- NetworkView

NetworkView::NetworkView() {
  // Built inside the client's instantiation of a network object: take its fields now, before
  // any component of the new tree is awakened.
  engine::World* w = engine::World::CurrentOrNull();
  Client* client = w ? w->GetService<Client>() : nullptr;
  if (!client || !client->impl_->spawning || client->impl_->spawning->claimedBy) return;
  auto& spawn = *client->impl_->spawning;
  const wire::Created& c = *spawn.created;
  viewId_ = c.viewId;
  ownerActor_ = c.ownerActor;
  creatorActor_ = c.creatorActor;
  group_ = c.group;
  prefabPath_ = c.prefab;
  data_ = c.data;
  spawn.claimedBy = this;
}

NetworkView::~NetworkView() = default;

bool NetworkView::IsMine() const {
  Client* client = world().GetService<Client>();
  return client && viewId_ != 0 && client->impl_->Controls(*this);
}

bool NetworkView::Rpc(const std::string& method, Target target, const engine::Args& args) {
  Client* client = world().GetService<Client>();
  if (!client) {
    engine::LogError("remote call \"", method, "\": this world has no network client");
    return false;
  }
  return client->impl_->SendRpc(*this, method, target, args);
}

void NetworkView::AddObserver(StateObserver& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void NetworkView::RemoveObserver(StateObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void NetworkView::OnDestroy() {
  Client* client = world().GetService<Client>();
  if (!client || viewId_ == 0) return;
  auto& views = client->impl_->views;
  if (auto it = views.find(viewId_); it != views.end() && it->second.Get() == this) views.erase(it);
}

}  // namespace network
