#pragma once
// The connection to the room server as the areas below the lobby use it; offered by
// ServerManager through the hub.
#include <string>

class Connection {
 public:
  // The display name of the current server choice.
  virtual std::string ServerName() const = 0;
  // A room has been joined on the current connection.
  virtual bool RoomJoined() const = 0;
  // Restarts the game connected with server choice `choice` (see ServerManager::ConnectToSpeed).
  virtual void Reconnect(int choice) = 0;
  // The status text of the connection panel.
  virtual void ShowStatus(const std::string& text) = 0;

 protected:
  ~Connection() = default;
};
