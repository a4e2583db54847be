#pragma once
// The connection and the rooms: keeps the player's server choice (saved as "ServerSelect",
// see lobby/server_table.h), connects to the networking service, joins a random room or a
// named channel, and falls back to single-player play (the service's offline mode) when no
// server can be reached.
//
// A poll every 0.1 s connects whenever no connection is running; the service's callbacks
// then walk the connection to a room. Changing the server, or joining a channel, restarts
// the game through the start scene; a new ServerManager then connects with the saved choice.
#include <string>

#include "core/connection.h"
#include "platform/engine.h"
#include "platform/network.h"
#include "platform/widgets.h"

class ServerManager : public network::CallbackComponent, public Connection {
 public:
  static constexpr const char* kRandomRoom = "X";  // customRoom: random matchmaking
  static constexpr int kJoinLineMaxUnits = 14;     // longer room names show as "public"
  static constexpr int kSerialAfterFailures = 2;   // failed joins before serial matching
  static constexpr double kPollPeriod = 0.1;
  static constexpr double kAlertDelay = 0.1;
  static constexpr float kAlertSeconds = 7;
  static constexpr int kChannelDialogWidth = 350;
  static constexpr int kChannelDialogHeight = 200;

  int Ver = 1;                           // game version; only players of the same version meet
  bool ConnectInUpdate = true;           // the poll may start a connection
  bool Connected = false;                // a room has been joined on the current connection
  int ConnServer = 0;                    // server choice of the last connection attempt
  std::string Servername = " ";          // display name of the current server choice
  std::string customRoom = kRandomRoom;  // channel room to join
  bool customVisible = true;             // a channel room this client creates is found by matchmaking
  int failcount = 0;                     // failed room joins since the last successful join
  // Connection status text on the Server panel of the interface.
  engine::Ref<widgets::Label> ServerLabel;

  // Starts the poll; takes a channel request left by the ServerManager before a restart.
  void Awake() override;
  // Turns the chat list off.
  void Start() override;

  // The poll: connects when armed and unconnected; re-arms after a lost room connection.
  void ConnectCheck();
  // Starts a connection for server choice i (0 to 13; other values connect with the
  // service settings as they are).
  void ServerSelect(int i);
  // ServerSelect with the saved choice. A widget handler.
  void ConnectSpeed();
  // Restarts the game with server choice i, saved (and flushed) when it is 1 to 13; 0 keeps
  // the saved choice. A pending channel (customRoom) is carried across the restart.
  void ConnectToSpeed(int i);
  // The display name of choice s; "" for a value outside 0 to 13.
  std::string setServerName(int s);
  // Records the region actually joined as the saved choice (not flushed).
  void getRegion();
  // The channel window's join button: the entered name, its secret-channel toggle (on: the
  // room is not found by random matchmaking) and the window itself (may be null).
  void OnJoinChannel(const std::string& name, bool visible, engine::GameObject* Window);
  void serverfullAlert();

  // Connection, for the areas below the lobby.
  std::string ServerName() const override { return Servername; }
  bool RoomJoined() const override { return Connected; }
  void Reconnect(int choice) override { ConnectToSpeed(choice); }
  void ShowStatus(const std::string& text) override {
    if (ServerLabel) ServerLabel->SetText(text);
  }
  void serverdisconnectAlert();

  // network::Callbacks
  void OnJoinRoomFailed(int code, const std::string& message) override;
  void OnJoinRandomFailed(int code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnDisconnected(network::DisconnectCause cause) override;
  void OnConnectedToMaster() override;

  const engine::MethodTable& Methods() const override;

 private:
  void BeginConnecting();
  void ShowConnectionPanels();
  void GoOffline(const char* alert);
  void ShowJoinLine(const std::string& roomName);
  // Joins a random room, or the channel in customRoom.
  void JoinRoom(network::Client& net);
  network::RoomOptions NewRoomOptions(bool visible) const;
};
