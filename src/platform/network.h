#pragma once
// The networking service: rooms, players, objects created through the network with creation
// data, remote calls by method name, the per-object state stream and the synchronised time.
//
// The game reaches the service through its world: `network::Current()` is the client of the
// world being stepped. Everything runs on the engine's thread: incoming messages are
// dispatched in the service's OnFrameBegin (unless dispatch is held), outgoing messages and
// state updates leave in OnFrameEnd.
//
// Backends behind the one interface:
//   - offline: a room inside the client (SetOfflineMode(true)); this client is its master;
//   - online: whatever Connector the client was built with: the in-process cloud of tests
//     (platform/net/cloud.h) or the UDP relay.
// All of them go through the same message encoding (docs/protocol.md).
//
// Trust: every remote-call handler learns the sender's actor number through CallInfo. The
// room refuses room-owned creations from anyone but the master, keeps a player-owned
// object's owner as its creator, lets only the owner (or the master, for room-owned objects)
// destroy an object or stream its state, and lets only the master hand the master role on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine.h"

namespace network {

class Client;
class Connector;  // platform/net/transport.h: opens a link to a room service

// ---------------------------------------------------------------------------------------
// Plain types

// Why the connection ended (OnDisconnected).
enum class DisconnectCause {
  None,
  Exception,          // the established connection broke
  ServerTimeout,      // the server stopped hearing this client
  ClientTimeout,      // this client stopped hearing the server
  RequestedByClient,  // Disconnect() was called
  MaxUsersReached,    // the service's limit of concurrent users
  Other,              // refused connection, bad application id, unknown region, ...
};
const char* DisconnectCauseName(DisconnectCause cause);

// How JoinRandomRoom picks among the open, visible rooms.
enum class MatchmakingMode {
  FillRoom,        // the fullest room that still has a place
  SerialMatching,  // rooms in turn, so players spread over the rooms
};

// Who runs a remote call. All: the sender runs it at once, inside the Rpc call, then every
// other client when it arrives. Others: every client but the sender.
enum class Target { All, Others };

enum class ClientState {
  Disconnected,
  ConnectingToMaster,
  ConnectedToMaster,  // connected, in no room
  Joining,
  Joined,
};
const char* ClientStateName(ClientState state);

// The application settings used by ConnectUsingSettings.
struct AppSettings {
  std::string appId;        // the application identifier (a setting of the deployment)
  std::string fixedRegion;  // region code ("kr", "eu", "@in", ...); empty: the best region
};

// Options of a room this client creates; they only matter when the room is created.
struct RoomOptions {
  int maxPlayers = 0;     // 0: no limit of the room's own (the service caps at 255)
  bool isVisible = true;  // found by random matchmaking
  // Custom room properties are not supported: rooms carry none.
  friend bool operator==(const RoomOptions&, const RoomOptions&) = default;
};

// One player in the current room.
struct Player {
  int actorNumber = 0;  // per-room join counter, from 1; never reused within a room
  std::string nickName;
  bool isMasterClient = false;
  bool isLocal = false;
};

// The current room.
struct RoomInfo {
  std::string name;
  bool isVisible = true;
  int maxPlayers = 0;
  int playerCount = 0;
};

// Data carried with a creation: bool, int, float, double, string, vector and lists of them.
using CreationData = engine::ValueList;

// One animator parameter carried by the state stream, by its place in the object's animator
// controller (both ends build the object from the same resource).
struct AnimatorParameter {
  int index = 0;
  std::variant<bool, int, float> value;
  friend bool operator==(const AnimatorParameter&, const AnimatorParameter&) = default;
};

// One update of an object's state stream: two vectors (their meaning is the object's) and
// animator parameters by index.
struct ObjectState {
  engine::Vec3 first;
  engine::Vec3 second;
  std::vector<AnimatorParameter> animator;
  friend bool operator==(const ObjectState&, const ObjectState&) = default;
};

// ---------------------------------------------------------------------------------------
// The state stream hooks of an object

// Implemented by a component that takes part in its object's state stream (the avatar's
// position observer, an animator synchroniser). Registered with NetworkView::AddObserver.
// On the owning client WriteState is called once per stream interval (default 100 ms); on
// every other client ReadState is called for every update that arrives, in send order
// (an update older than the last one read is dropped). Several observers of one view
// share one ObjectState: each fills and reads its own part, in registration order.
class StateObserver {
 public:
  virtual ~StateObserver() = default;
  virtual void WriteState(ObjectState& state) = 0;
  // sentAt: the sender's network time when it wrote the update.
  virtual void ReadState(const ObjectState& state, double sentAt) = 0;
};

// ---------------------------------------------------------------------------------------
// The network view: the component that makes an object a network object

// Sits on the root of every object created through the service (a prefab used through the
// network should carry one; the client adds one when it is missing, after creation). Its
// fields are set before any component of the new tree is awakened, so Awake of every
// component of the object can read them.
class NetworkView : public engine::Component {
 public:
  NetworkView();
  ~NetworkView() override;

  // The network id: the same on every client; 0 for a view not created through the network.
  int ViewId() const { return viewId_; }
  // The owning actor; 0 for a room-owned object (controlled by the current master).
  int OwnerActor() const { return ownerActor_; }
  // The actor that created it (for room-owned objects too).
  int CreatorActor() const { return creatorActor_; }
  bool IsRoomObject() const { return ownerActor_ == 0; }
  // Owned by this client: its own player-owned objects, and room-owned ones while this
  // client is the master.
  bool IsMine() const;
  const CreationData& InstantiationData() const { return data_; }
  const std::string& PrefabPath() const { return prefabPath_; }
  int Group() const { return group_; }

  // Sends a remote call of a method by name on this object (see Target). The receivers
  // call it through the engine's method table with CallInfo{sender actor, sent at}. False
  // when the view is not a live network object or the client is in no room.
  bool Rpc(const std::string& method, Target target, const engine::Args& args = {});

  // State stream hooks (see StateObserver). The observer must outlive its registration;
  // components remove themselves in OnDestroy.
  void AddObserver(StateObserver& observer);
  void RemoveObserver(StateObserver& observer);
  const std::vector<StateObserver*>& Observers() const { return observers_; }

  void OnDestroy() override;

 private:
  friend class Client;
  int viewId_ = 0;
  int ownerActor_ = 0;
  int creatorActor_ = 0;
  int group_ = 0;
  std::string prefabPath_;
  CreationData data_;
  std::vector<StateObserver*> observers_;
  double lastReadSentAt_ = -1e300;  // drops updates that arrive out of order
};

// ---------------------------------------------------------------------------------------
// Callbacks to the game

// The service's callbacks. Game components derive from CallbackComponent (below) to
// receive them; they arrive on the engine's thread during OnFrameBegin.
class Callbacks {
 public:
  virtual ~Callbacks() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(int code, const std::string& message) { (void)code, (void)message; }
  virtual void OnJoinRandomFailed(int code, const std::string& message) { (void)code, (void)message; }
  virtual void OnDisconnected(DisconnectCause cause) { (void)cause; }
  virtual void OnMasterClientSwitched(const Player& newMaster) { (void)newMaster; }
  virtual void OnPlayerEnteredRoom(const Player& player) { (void)player; }
  virtual void OnPlayerLeftRoom(const Player& player) { (void)player; }
};

// A component that receives the callbacks of its world's client while it is switched on.
// Subclasses that override OnEnable or OnDisable call these versions too.
class CallbackComponent : public engine::Component, public Callbacks {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Codes passed to the join-failed callbacks.
namespace error {
constexpr int kGameFull = 32765;
constexpr int kGameClosed = 32764;
constexpr int kGameDoesNotExist = 32758;
constexpr int kNoRandomMatchFound = 32760;
constexpr int kGameIdAlreadyExists = 32766;
constexpr int kInvalidOperation = -2;
}  // namespace error

// ---------------------------------------------------------------------------------------
// The client

class Client : public engine::Service {
 public:
  static constexpr double kDefaultStreamInterval = 0.1;  // 10 updates a second
  static constexpr double kConnectionTimeout = 10.0;     // silence of a remote service that ends its link
  static constexpr double kDefaultKeepAlive = 60.0;

  // `online` opens links to the room service; without one, Connect reports the cause Other
  // (offline mode still works).
  explicit Client(engine::World& world, std::shared_ptr<Connector> online = nullptr);
  ~Client() override;

  // --- Settings and connection
  AppSettings& Settings();
  void SetGameVersion(std::string version);  // only clients of the same version meet
  const std::string& GameVersion() const;
  void SetNickName(std::string name);  // the local player's name, sent when joining
  const std::string& NickName() const;
  // Connects to the room service with Settings(); false when a connection is already up
  // or being made. The outcome arrives as OnConnectedToMaster or OnDisconnected.
  bool ConnectUsingSettings();
  // Closes the connection (and leaves the room); OnDisconnected(RequestedByClient) follows
  // on the next dispatch, and IsConnected() and State() change with it. In offline mode it
  // leaves the local room and offline mode.
  void Disconnect();
  // Connects again to the server of the last connection (after a client time-out).
  bool Reconnect();
  // Switching offline mode on closes any connection (without a callback) and reports
  // OnConnectedToMaster on the next dispatch; JoinRandomRoom then enters a local room.
  void SetOfflineMode(bool on);
  bool OfflineMode() const;
  ClientState State() const;
  bool IsConnected() const;  // connected to a server or in offline mode
  bool InRoom() const;
  // The region code of the current connection ("" when none; "" offline).
  std::string CloudRegion() const;

  // --- Matchmaking (outcomes through the callbacks)
  bool JoinRandomRoom(MatchmakingMode mode = MatchmakingMode::FillRoom, int expectedMaxPlayers = 0);
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options);
  // An empty name lets the service name the room.
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool LeaveRoom();

  // --- The room
  std::optional<RoomInfo> CurrentRoom() const;
  // Sets whether random matchmaking finds the room.
  void SetRoomVisible(bool visible);
  std::vector<Player> PlayerList() const;        // by actor number
  std::vector<Player> PlayerListOthers() const;  // without the local player
  std::optional<Player> MasterClient() const;
  std::optional<Player> LocalPlayer() const;
  int LocalActorNumber() const;  // 0 outside a room
  bool IsMasterClient() const;
  // Hands the master role to another player of the room; only the master may.
  bool SetMasterClient(int actorNumber);

  // --- Time
  // The room service's synchronised time in seconds, equal on all its clients within the
  // one-way latency; 0 before the first synchronisation. It never runs backwards on one link,
  // and starts afresh when a link (or the offline room) opens: each service has a clock of
  // its own, which may well be behind the last one.
  double Time() const;
  int PingMs() const;  // the last measured round trip in milliseconds

  // --- Objects
  // Creates an object from the prefab at `path` on every client of the room. Player-owned:
  // owned by this client and removed when it leaves. Room-owned: only the master may create
  // them; they stay when the master leaves and pass to the next master. Returns the local
  // object, or null (outside a room, missing prefab, refused).
  engine::GameObject* Instantiate(const std::string& path, engine::Vec3 position, engine::Quat rotation, int group = 0,
                                  CreationData data = {});
  engine::GameObject* InstantiateRoomObject(const std::string& path, engine::Vec3 position, engine::Quat rotation,
                                            int group = 0, CreationData data = {});
  // Destroys a network object on every client: its owner may, the master may for
  // room-owned objects. False for anything else (refused, logged).
  bool Destroy(engine::GameObject* object);
  bool Destroy(NetworkView& view);
  NetworkView* FindView(int viewId) const;

  // --- State stream
  // Updates per second of every view's stream (the default interval is 100 ms).
  void SetSerializationRate(int perSecond);
  int SerializationRate() const;

  // --- Dispatch and keep-alive
  // While held, incoming messages wait in order; releasing dispatches them in that order.
  // The connection itself (time sync, keep-alive) goes on.
  void SetDispatchIncoming(bool on);
  bool DispatchIncoming() const;
  // How long the connection is kept alive while the application is in the background.
  void SetKeepAliveInBackground(double seconds);
  double KeepAliveInBackground() const;
  // Tells the service that the application went to / came back from the background.
  void SetApplicationPaused(bool paused);

  // --- Callbacks (CallbackComponent registers itself)
  void AddCallbackTarget(CallbackComponent& target);
  void RemoveCallbackTarget(CallbackComponent& target);

  // engine::Service
  void OnFrameBegin(engine::World& world) override;
  void OnFrameEnd(engine::World& world) override;
  void OnApplicationPause(engine::World&, bool paused) override { SetApplicationPaused(paused); }
  void OnQuit(engine::World& world) override;

  engine::World& world() const { return world_; }

  struct Impl;

 private:
  friend class NetworkView;
  engine::World& world_;
  std::unique_ptr<Impl> impl_;
};

// The client of the world being stepped; null when it has none.
Client* Current();
// Whether a remote call came from the room's current master (false without a client or room).
bool SentByMaster(const engine::CallInfo& info);

}  // namespace network
