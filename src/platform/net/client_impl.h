#pragma once
// The client's state behind network.h: the link, the room as this client sees it, the clock
// synchronisation, the queues of incoming and outgoing messages and the registry of views.
#include <deque>
#include <limits>
#include <map>

#include "platform/net/message.h"
#include "platform/net/transport.h"
#include "platform/network.h"

namespace network {

struct Client::Impl {
  Impl(Client& self, engine::World& world, std::shared_ptr<Connector> online);

  // A creation being instantiated: the NetworkView built for it takes its fields.
  struct PendingSpawn {
    const wire::Created* created;
    NetworkView* claimedBy = nullptr;
  };
  struct RoomState {
    std::string name;
    bool visible = true;
    int maxPlayers = 0;
    int localActor = 0;
    int master = 0;
    // This client handed the master role to this actor and waits for the service to confirm:
    // meanwhile it is no longer the master.
    int handingOverTo = 0;
    std::map<int, std::string> players;  // actor -> nick name
  };

  // Link and connection.
  bool OpenLink(const std::string& region);
  void OpenLoopback();
  void ResetClock();
  void CloseLink(bool sayBye);
  void Queue(const wire::Message& message);
  void Flush();
  void Pump(double now);
  void CheckLink(double now);
  bool RetryRejoin(const char* why);
  void KeepAlive(double now);
  bool Asleep(double now) const;
  void ReportLocally(wire::Message message);  // a callback produced by the client itself

  // Dispatch of one incoming message.
  void Dispatch(const wire::Message& message);
  void OnWelcome(const wire::Welcome& m);
  void OnJoined(const wire::Joined& m);
  void OnCreated(const wire::Created& m);
  void OnDestroyed(const wire::Destroyed& m);
  void OnRpc(const wire::RpcEvent& m);
  void OnState(const wire::StateEvent& m);
  void OnDisconnected(DisconnectCause cause);
  void OnPong(const wire::Pong& m, double now);

  // Room and objects.
  void ClearRoom();
  Player MakePlayer(int actor) const;
  engine::GameObject* Spawn(const wire::Created& created);
  engine::GameObject* Create(const std::string& path, engine::Vec3 position, engine::Quat rotation, int group,
                             CreationData data, bool roomOwned);
  int AllocateViewId();
  bool Controls(const NetworkView& view) const;
  bool IsMaster() const;
  void StreamStates(double now);
  bool SendRpc(NetworkView& view, const std::string& method, Target target, const engine::Args& args);

  template <class F>
  void ForEachTarget(F&& f);

  double Now() const { return world.RealTime(); }

  Client& self;
  engine::World& world;
  std::shared_ptr<Connector> online;
  AppSettings settings;
  std::string gameVersion;
  std::string nickName;
  std::string lastRegion;
  std::string region;

  bool offline = false;
  ClientState state = ClientState::Disconnected;
  std::unique_ptr<Transport> link;
  bool goodbyeReceived = false;  // the service said why it closes the link
  double lastHeard = 0;
  double nextPing = 0;
  int probes = 0;

  std::optional<RoomState> room;
  // A room whose link was lost under way: the next connection joins it again (reporting
  // OnJoinedRoom, or OnConnectedToMaster when it cannot), and a connection that does not come
  // up is tried again so many times before the failure is reported.
  struct Rejoin {
    std::string room;
    RoomOptions options;
    int retriesLeft = 0;
  };
  static constexpr int kRejoinRetries = 3;
  std::optional<Rejoin> rejoin;

  // Clock: network time = local time + offset, from the probe with the shortest round trip.
  double offset = 0;
  bool synced = false;
  double bestRtt = std::numeric_limits<double>::infinity();
  double lastRtt = 0;
  mutable double lastTime = 0;

  std::deque<wire::Message> inbox;
  std::vector<wire::Message> outbox;
  bool dispatchOn = true;

  std::map<int, engine::Ref<NetworkView>> views;
  int nextViewCounter = 1;
  PendingSpawn* spawning = nullptr;

  int streamRate = 10;
  double nextStream = 0;

  double keepAlive = Client::kDefaultKeepAlive;
  bool paused = false;
  double pausedAt = 0;

  std::vector<engine::Ref<CallbackComponent>> targets;
};

}  // namespace network
