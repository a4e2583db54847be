// The client's public operations; the link and dispatch live in client_link.cpp and
// client_dispatch.cpp, objects in client_objects.cpp.
#include <algorithm>

#include "platform/net/client_impl.h"
#include "platform/net/codec.h"

namespace network {

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "none";
    case DisconnectCause::Exception:
      return "exception";
    case DisconnectCause::ServerTimeout:
      return "server time-out";
    case DisconnectCause::ClientTimeout:
      return "client time-out";
    case DisconnectCause::RequestedByClient:
      return "requested by client";
    case DisconnectCause::MaxUsersReached:
      return "maximum users reached";
    case DisconnectCause::Other:
      return "other";
  }
  return "other";
}

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "disconnected";
    case ClientState::ConnectingToMaster:
      return "connecting";
    case ClientState::ConnectedToMaster:
      return "connected";
    case ClientState::Joining:
      return "joining a room";
    case ClientState::Joined:
      return "in a room";
  }
  return "disconnected";
}

Client* Current() {
  engine::World* w = engine::World::CurrentOrNull();
  return w ? w->GetService<Client>() : nullptr;
}

// Compares with the master known when this is called, not when the call was sent; false without a
// client or outside a room.
bool SentByMaster(const engine::CallInfo& info) {
  Client* net = Current();
  auto master = net ? net->MasterClient() : std::nullopt;
  return master && master->actorNumber == info.sender;
}

Client::Impl::Impl(Client& s, engine::World& w, std::shared_ptr<Connector> c)
    : self(s), world(w), online(std::move(c)) {}

Client::Client(engine::World& world, std::shared_ptr<Connector> online)
    : world_(world), impl_(std::make_unique<Impl>(*this, world, std::move(online))) {}

Client::~Client() { impl_->CloseLink(true); }

// --- Settings and connection

AppSettings& Client::Settings() { return impl_->settings; }
void Client::SetGameVersion(std::string version) { impl_->gameVersion = std::move(version); }
const std::string& Client::GameVersion() const { return impl_->gameVersion; }
void Client::SetNickName(std::string name) { impl_->nickName = std::move(name); }
const std::string& Client::NickName() const { return impl_->nickName; }

// True means only that an attempt began: a link that cannot be opened is reported later through
// OnDisconnected.
bool Client::ConnectUsingSettings() {
  if (impl_->offline || impl_->state != ClientState::Disconnected) return false;
  return impl_->OpenLink(impl_->settings.fixedRegion);
}

// Uses the region last passed to OpenLink. A pending rejoin is kept, so a room lost under way is
// joined again once the service welcomes this client.
bool Client::Reconnect() {
  if (impl_->offline || impl_->state != ClientState::Disconnected) return false;
  return impl_->OpenLink(impl_->lastRegion);
}

void Client::Disconnect() {
  Impl& i = *impl_;
  if (i.state == ClientState::Disconnected && !i.link) return;
  i.CloseLink(true);
  i.ClearRoom();
  i.rejoin.reset();
  i.offline = false;
  i.inbox.clear();  // nothing of the closed connection is dispatched any more
  // Queued after the inbox is cleared, or the report would be lost with the rest. The state
  // changes only when this message is dispatched; until then a new connection is refused.
  i.ReportLocally(wire::Disconnected{DisconnectCause::RequestedByClient});
}

// Unlike Disconnect(), this sets the state at once and queues no OnDisconnected. Turning it on
// opens a loopback link that starts with the same Hello as a remote one.
void Client::SetOfflineMode(bool on) {
  Impl& i = *impl_;
  if (on == i.offline) return;
  i.CloseLink(true);
  i.ClearRoom();
  i.rejoin.reset();
  i.inbox.clear();
  i.state = ClientState::Disconnected;
  i.offline = on;
  if (on) i.OpenLoopback();
}

bool Client::OfflineMode() const { return impl_->offline; }
ClientState Client::State() const { return impl_->state; }

// Offline mode counts as connected from the moment it is switched on, even before the local
// service has sent its welcome.
bool Client::IsConnected() const {
  auto s = impl_->state;
  return impl_->offline || s == ClientState::ConnectedToMaster || s == ClientState::Joining || s == ClientState::Joined;
}

// Both parts are needed: Disconnect() clears the room at once, while the state stays Joined until
// its report is dispatched.
bool Client::InRoom() const { return impl_->state == ClientState::Joined && impl_->room.has_value(); }

std::string Client::CloudRegion() const {
  return impl_->offline || impl_->state == ClientState::Disconnected ? std::string() : impl_->region;
}

// --- Matchmaking

bool Client::JoinRandomRoom(MatchmakingMode mode, int expectedMaxPlayers) {
  Impl& i = *impl_;
  if (i.state != ClientState::ConnectedToMaster) return false;
  // Set before any answer comes, so a second join is refused while this one is under way;
  // JoinFailed puts the state back.
  i.state = ClientState::Joining;
  // Offline there is nobody to meet: a random join enters a new local room.
  if (i.offline)
    i.Queue(wire::CreateRoom{{}, RoomOptions{}});
  else
    i.Queue(wire::JoinRandom{mode, std::clamp(expectedMaxPlayers, 0, wire::kMaxPlayers)});
  return true;
}

bool Client::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
  Impl& i = *impl_;
  // A name is required here, whereas CreateRoom accepts an empty one. The limit counts bytes, not
  // characters.
  if (i.state != ClientState::ConnectedToMaster || name.empty() || name.size() > wire::kMaxNameBytes) return false;
  i.state = ClientState::Joining;
  i.Queue(wire::JoinOrCreate{name, options});
  return true;
}

bool Client::CreateRoom(const std::string& name, const RoomOptions& options) {
  Impl& i = *impl_;
  if (i.state != ClientState::ConnectedToMaster || name.size() > wire::kMaxNameBytes) return false;
  i.state = ClientState::Joining;
  i.Queue(wire::CreateRoom{name, options});
  return true;
}

bool Client::LeaveRoom() {
  Impl& i = *impl_;
  if (!InRoom()) return false;
  // The room goes before the service answers, so room events still on their way are ignored. The
  // state then refuses new joins until LeftRoom arrives.
  i.ClearRoom();
  i.state = ClientState::ConnectingToMaster;
  i.Queue(wire::LeaveRoom{});
  return true;
}

// --- The room

std::optional<RoomInfo> Client::CurrentRoom() const {
  const auto& r = impl_->room;
  if (!InRoom()) return std::nullopt;
  return RoomInfo{r->name, r->visible, r->maxPlayers, static_cast<int>(r->players.size())};
}

void Client::SetRoomVisible(bool visible) {
  if (!InRoom()) return;
  // Takes effect locally without waiting for the service; a later RoomVisibility message
  // overwrites it.
  impl_->room->visible = visible;
  impl_->Queue(wire::SetRoomVisible{visible});
}

std::vector<Player> Client::PlayerList() const {
  std::vector<Player> out;
  if (!InRoom()) return out;
  // The map is ordered by actor number, so the list is too, lowest first.
  for (const auto& [actor, name] : impl_->room->players) out.push_back(impl_->MakePlayer(actor));
  return out;
}

std::vector<Player> Client::PlayerListOthers() const {
  auto all = PlayerList();
  all.erase(std::remove_if(all.begin(), all.end(), [](const Player& p) { return p.isLocal; }), all.end());
  return all;
}

std::optional<Player> Client::MasterClient() const {
  // After a master leaves, room->master still names it until MasterSwitched arrives; in that gap
  // there is no master to return.
  if (!InRoom() || !impl_->room->players.count(impl_->room->master)) return std::nullopt;
  return impl_->MakePlayer(impl_->room->master);
}

std::optional<Player> Client::LocalPlayer() const {
  if (!InRoom()) return std::nullopt;
  return impl_->MakePlayer(impl_->room->localActor);
}

// 0 is never a real actor, since OnJoined refuses numbers below 1.
int Client::LocalActorNumber() const { return InRoom() ? impl_->room->localActor : 0; }
bool Client::IsMasterClient() const { return InRoom() && impl_->IsMaster(); }

bool Client::SetMasterClient(int actorNumber) {
  if (!IsMasterClient() || !impl_->room->players.count(actorNumber)) return false;
  // Handing the role to oneself succeeds without a message, and must not set handingOverTo, which
  // marks the role as given away.
  if (actorNumber == impl_->room->localActor) return true;
  // No longer the master from now on: what this client would do as master before the switch
  // comes back would reach a service that already took the role away.
  impl_->room->handingOverTo = actorNumber;
  impl_->Queue(wire::SetMaster{actorNumber});
  return true;
}

// Needs a room: it is dereferenced unchecked, so callers test for one first. An actor missing from
// the list gets an empty nick name.
Player Client::Impl::MakePlayer(int actor) const {
  Player p;
  p.actorNumber = actor;
  auto it = room->players.find(actor);
  if (it != room->players.end()) p.nickName = it->second;
  p.isMasterClient = actor == room->master;
  p.isLocal = actor == room->localActor;
  return p;
}

// --- Time

double Client::Time() const {
  const Impl& i = *impl_;
  // Offline the world's own clock is the network time; online it is 0 until the first estimate.
  // With a local time of 10 and an offset of 40 the result is 50, and if 50.02 was already
  // returned, 50.02 again.
  double t = i.offline ? i.Now() : i.synced ? i.Now() + i.offset : 0.0;
  // Never runs backwards when a better probe moves the offset down a little (the link's
  // opening resets this floor).
  i.lastTime = std::max(i.lastTime, t);
  return i.lastTime;
}

// Rounds to the nearest millisecond: 0.0426 s gives 43.
int Client::PingMs() const { return static_cast<int>(impl_->lastRtt * 1000 + 0.5); }

// --- Objects

engine::GameObject* Client::Instantiate(const std::string& path, engine::Vec3 position, engine::Quat rotation,
                                        int group, CreationData data) {
  return impl_->Create(path, position, rotation, group, std::move(data), false);
}

engine::GameObject* Client::InstantiateRoomObject(const std::string& path, engine::Vec3 position, engine::Quat rotation,
                                                  int group, CreationData data) {
  return impl_->Create(path, position, rotation, group, std::move(data), true);
}

bool Client::Destroy(engine::GameObject* object) {
  NetworkView* view = object ? object->GetComponent<NetworkView>() : nullptr;
  if (!view) {
    engine::LogError("destroy through the network of ", object ? object->Name() : "nothing", ": not a network object");
    return false;
  }
  return Destroy(*view);
}

bool Client::Destroy(NetworkView& view) {
  Impl& i = *impl_;
  // The lookup must lead back to this very view: one already destroyed, or whose id now belongs to
  // another view, is refused.
  if (!InRoom() || view.viewId_ == 0 || FindView(view.viewId_) != &view) {
    engine::LogError("destroy through the network of ", view.gameObject().Name(), ": not a live network object");
    return false;
  }
  if (!i.Controls(view)) {
    engine::LogError("destroy of network object ", view.viewId_, " refused: not its owner");
    return false;
  }
  // Unregistered at once, so a second Destroy() is refused and a Destroyed message for this id
  // finds nothing to do.
  i.views.erase(view.viewId_);
  i.Queue(wire::Destroy{view.viewId_});
  world_.Destroy(&view.gameObject());
  return true;
}

NetworkView* Client::FindView(int viewId) const {
  auto it = impl_->views.find(viewId);
  // Null both for an unknown id and for a registered view whose component no longer exists.
  return it == impl_->views.end() ? nullptr : it->second.Get();
}

void Client::SetSerializationRate(int perSecond) { impl_->streamRate = std::clamp(perSecond, 1, 100); }
int Client::SerializationRate() const { return impl_->streamRate; }

// --- Dispatch and keep-alive

void Client::SetDispatchIncoming(bool on) { impl_->dispatchOn = on; }
bool Client::DispatchIncoming() const { return impl_->dispatchOn; }
void Client::SetKeepAliveInBackground(double seconds) { impl_->keepAlive = std::max(0.0, seconds); }
double Client::KeepAliveInBackground() const { return impl_->keepAlive; }

void Client::SetApplicationPaused(bool paused) {
  // A repeated call with the same value must not move pausedAt, or the keep-alive period would
  // start over.
  if (paused == impl_->paused) return;
  impl_->paused = paused;
  impl_->pausedAt = impl_->Now();
}

// --- Callbacks

void Client::AddCallbackTarget(CallbackComponent& target) {
  // A target registered twice would get each callback twice.
  for (auto& t : impl_->targets)
    if (t.Get() == &target) return;
  impl_->targets.emplace_back(&target);
}

void Client::RemoveCallbackTarget(CallbackComponent& target) {
  auto& t = impl_->targets;
  // Also sweeps out references whose components are gone.
  t.erase(std::remove_if(t.begin(), t.end(), [&](auto& r) { return !r || r.Get() == &target; }), t.end());
}

void CallbackComponent::OnEnable() {
  if (auto* client = world().GetService<Client>()) client->AddCallbackTarget(*this);
}

void CallbackComponent::OnDisable() {
  if (auto* client = world().GetService<Client>()) client->RemoveCallbackTarget(*this);
}

// --- Frame hooks

void Client::OnFrameBegin(engine::World&) {
  Impl& i = *impl_;
  double now = i.Now();
  if (i.Asleep(now)) return;  // in the background past the keep-alive: nothing runs
  // Receiving comes before the check: messages that waited refresh lastHeard, and a goodbye among
  // them is queued before a closed link is judged to have no reason.
  i.Pump(now);
  i.CheckLink(now);
  i.KeepAlive(now);
  // The flag is read again for each message, so a callback can stop dispatch and leave the rest
  // queued in order.
  while (i.dispatchOn && !i.inbox.empty()) {
    // Taken out of the queue before dispatch, because a callback may call Disconnect(), which
    // clears the inbox.
    wire::Message next = std::move(i.inbox.front());
    i.inbox.pop_front();
    i.Dispatch(next);
  }
}

void Client::OnFrameEnd(engine::World&) {
  Impl& i = *impl_;
  if (i.Asleep(i.Now())) return;
  // Streaming runs before the flush so that what it queues leaves in this same frame, along with
  // everything the game queued since the last one.
  i.StreamStates(i.Now());
  i.Flush();
}

void Client::OnQuit(engine::World&) { impl_->CloseLink(true); }

}  // namespace network
