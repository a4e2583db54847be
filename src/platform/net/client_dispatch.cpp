// Dispatch of incoming messages to the client's state, the scene objects and the callbacks.
#include "platform/net/client_impl.h"

namespace network {

// Each target is checked just before its call, so one that an earlier callback disabled is
// skipped. One added meanwhile is first called for the next message.
template <class F>
void Client::Impl::ForEachTarget(F&& f) {
  auto targetsNow = targets;  // a callback may add or remove targets
  for (auto& t : targetsNow)
    if (CallbackComponent* c = t.Get(); c && c->IsActiveAndEnabled()) f(*c);
}

void Client::Impl::Dispatch(const wire::Message& message) {
  engine::World::Scope scope(world);
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, wire::Welcome>)
          OnWelcome(m);
        else if constexpr (std::is_same_v<T, wire::Refused>) {
          if (!m.reason.empty()) engine::LogWarning("network: connection refused: ", m.reason);
          OnDisconnected(m.cause);
        } else if constexpr (std::is_same_v<T, wire::Disconnected>)
          OnDisconnected(m.cause);
        else if constexpr (std::is_same_v<T, wire::Warning>)
          engine::LogWarning("network: the service warns: ", m.reason);
        else if constexpr (std::is_same_v<T, wire::Joined>)
          OnJoined(m);
        else if constexpr (std::is_same_v<T, wire::JoinFailed>) {
          // Only a join still under way is undone; in another state a late failure must not make
          // the client look connected.
          if (state == ClientState::Joining) state = ClientState::ConnectedToMaster;
          if (rejoin) {
            // The lost room is gone or full: the game matches anew, as after any connection.
            engine::LogWarning("network: cannot rejoin the room: ", m.message);
            rejoin.reset();
            return ForEachTarget([](Callbacks& c) { c.OnConnectedToMaster(); });
          }
          if (m.random)
            ForEachTarget([&](Callbacks& c) { c.OnJoinRandomFailed(m.code, m.message); });
          else
            ForEachTarget([&](Callbacks& c) { c.OnJoinRoomFailed(m.code, m.message); });
        } else if constexpr (std::is_same_v<T, wire::LeftRoom>) {
          // LeaveRoom() has usually cleared the room already; clearing here also covers a LeftRoom
          // this client did not ask for. Only now are new joins accepted.
          ClearRoom();
          state = ClientState::ConnectedToMaster;
          ForEachTarget([](Callbacks& c) { c.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<T, wire::Created>)
          OnCreated(m);
        else if constexpr (std::is_same_v<T, wire::Destroyed>)
          OnDestroyed(m);
        else if constexpr (std::is_same_v<T, wire::RpcEvent>)
          OnRpc(m);
        else if constexpr (std::is_same_v<T, wire::StateEvent>)
          OnState(m);
        else if (!room)
          return;  // the rest concerns the room
        else if constexpr (std::is_same_v<T, wire::PlayerEntered>) {
          // Stored first, because MakePlayer reads the nick name from this map.
          room->players[m.player.actor] = m.player.nickName;
          Player p = MakePlayer(m.player.actor);
          ForEachTarget([&](Callbacks& c) { c.OnPlayerEnteredRoom(p); });
        } else if constexpr (std::is_same_v<T, wire::PlayerLeft>) {
          // Built before the erase, or the callback would get a player without a nick name.
          Player p = MakePlayer(m.actor);
          room->players.erase(m.actor);
          // The service confirms a hand-over before the new master's leave: none came, so
          // it refused the hand-over and this client is still the master.
          if (room->handingOverTo == m.actor) room->handingOverTo = 0;
          ForEachTarget([&](Callbacks& c) { c.OnPlayerLeftRoom(p); });
        } else if constexpr (std::is_same_v<T, wire::MasterSwitched>) {
          // An actor not in the list cannot become master here; the previous master and any
          // pending hand-over stay as they are.
          if (!room->players.count(m.actor)) return;
          room->master = m.actor;
          room->handingOverTo = 0;
          Player p = MakePlayer(m.actor);
          ForEachTarget([&](Callbacks& c) { c.OnMasterClientSwitched(p); });
        } else if constexpr (std::is_same_v<T, wire::RoomVisibility>) {
          room->visible = m.visible;
        }
      },
      message);
}

void Client::Impl::OnWelcome(const wire::Welcome& m) {
  if (state != ClientState::ConnectingToMaster) return;
  state = ClientState::ConnectedToMaster;
  // Pump handles pongs on arrival while the welcome waits in the inbox, so a measured offset may
  // already exist and must not be replaced by this rougher one. A server time of 100 at local time
  // 12 gives 88.
  if (!synced) {
    // A first estimate; the probes refine it.
    offset = m.serverTime - Now();
    synced = true;
  }
  // The game is not told of the connection in this case; it hears OnJoinedRoom, or
  // OnConnectedToMaster if the join fails.
  if (rejoin) {
    state = ClientState::Joining;
    return Queue(wire::JoinOrCreate{rejoin->room, rejoin->options});
  }
  ForEachTarget([](Callbacks& c) { c.OnConnectedToMaster(); });
}

void Client::Impl::OnJoined(const wire::Joined& m) {
  // An answer that comes when no join is under way is ignored.
  if (state != ClientState::Joining) return;
  // The local actor numbers this client's view ids: past the protocol's limit they overflow.
  if (m.localActor < 1 || m.localActor > wire::kMaxActorNumber) {
    engine::LogWarning("network: the service put this client in a room as actor ", m.localActor,
                       ", which no room has; leaving that service");
    CloseLink(false);
    ReportLocally(wire::Disconnected{DisconnectCause::Exception});
    return;
  }
  RoomState r;
  r.name = m.roomName;
  r.visible = m.visible;
  r.maxPlayers = m.maxPlayers;
  r.localActor = m.localActor;
  r.master = m.masterActor;
  for (const auto& p : m.players) r.players[p.actor] = p.nickName;
  // The local player is in the list under its own name, whether or not the service included it.
  r.players[m.localActor] = nickName;
  room = std::move(r);
  state = ClientState::Joined;
  // Logged before the reset, which clears what this test reads.
  if (rejoin) engine::LogInfo("network: rejoined the room as actor ", m.localActor);
  rejoin.reset();
  nextViewCounter = 1;
  nextStream = 0;  // the first update goes at once, whichever clock streams
  ForEachTarget([](Callbacks& c) { c.OnJoinedRoom(); });
}

void Client::Impl::OnCreated(const wire::Created& m) {
  // A creation for an id already registered is ignored, so no object is built twice.
  if (!room || views.count(m.viewId)) return;
  Spawn(m);
}

void Client::Impl::OnDestroyed(const wire::Destroyed& m) {
  auto it = views.find(m.viewId);
  if (it == views.end()) return;
  // The object may already be gone on this side; its registry entry is removed either way.
  if (NetworkView* v = it->second.Get()) world.Destroy(&v->gameObject());
  views.erase(it);
}

void Client::Impl::OnRpc(const wire::RpcEvent& m) {
  NetworkView* view = self.FindView(m.viewId);
  if (!view) {
    engine::LogWarning("network: remote call \"", m.method, "\" for network object ", m.viewId, ", which is not here");
    return;
  }
  if (!view->gameObject().CallMethod(m.method, m.args, engine::CallInfo{m.sender, m.sentAt}))
    engine::LogWarning("network: remote call \"", m.method, "\" on ", view->gameObject().Name(),
                       ": no such method or the arguments do not fit");
}

void Client::Impl::OnState(const wire::StateEvent& m) {
  NetworkView* view = self.FindView(m.viewId);
  // The client that controls an object is the source of its state, so an incoming update must not
  // overwrite it.
  if (!view || Controls(*view)) return;
  // An update sent at 5.2 that arrives after one sent at 5.3 is dropped; equal times are still
  // applied.
  if (m.sentAt < view->lastReadSentAt_) return;  // overtaken by a newer update
  view->lastReadSentAt_ = m.sentAt;
  for (StateObserver* o : view->observers_) o->ReadState(m.state, m.sentAt);
}

void Client::Impl::OnDisconnected(DisconnectCause cause) {
  // A link lost under way (not closed on purpose by either side) is worth joining again.
  bool lost = cause == DisconnectCause::Exception || cause == DisconnectCause::ClientTimeout;
  // A loss in a room records that room with a full set of retries, and must do so before ClearRoom
  // below. A loss outside a room keeps an earlier record, so a link that fails during a rejoin
  // does not forget the room. Other causes drop it.
  if (lost && room)
    rejoin = Rejoin{room->name, RoomOptions{room->maxPlayers, room->visible}, kRejoinRetries};
  else if (!lost)
    rejoin.reset();
  engine::LogWarning("network: disconnected: ", DisconnectCauseName(cause),
                     rejoin ? " (the room is joined again on the next connection)" : "");
  // Everything is torn down before the callbacks run, so one of them can call Reconnect() straight
  // away, which requires the Disconnected state.
  CloseLink(false);
  ClearRoom();
  state = ClientState::Disconnected;
  ForEachTarget([&](Callbacks& c) { c.OnDisconnected(cause); });
}

}  // namespace network
