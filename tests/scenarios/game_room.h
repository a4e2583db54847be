#pragma once
// Whole game clients (scene 1 with every manager and the interface) on one in-process cloud,
// stepped in turn with one frame length. Each client keeps the round's log lines it wrote
// ("round: ..."), with the network time at which it wrote them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/main_manager.h"
#include "platform/engine.h"
#include "platform/net/cloud.h"
#include "platform/network.h"

namespace scenario {

struct RoundLine {
  double time;       // network time
  std::string text;  // without the "round: " prefix
};

class GameRoom {
 public:
  struct Options {
    network::LinkConditions link;
    double frame = 0.05;
    uint64_t seed = 1;  // the cloud's (delays and losses) and, from it, each client world's
  };
  explicit GameRoom(Options options);
  GameRoom() : GameRoom(Options{}) {}
  ~GameRoom();

  // Adds a game client with a device language ("en", "ko", "ja") and runs until it is in a
  // room (the first creates it and is the master); false when it did not get in.
  bool AddClient(const std::string& language = "en");
  int Size() const { return static_cast<int>(clients_.size()); }
  engine::World& World(int i) { return *clients_.at(i)->world; }
  network::Client& Net(int i);
  MainManager& Hub(int i);
  const std::vector<RoundLine>& Lines(int i) const { return clients_.at(i)->lines; }
  // The lines of client i that start with `prefix`.
  std::vector<RoundLine> LinesStarting(int i, const std::string& prefix) const;
  std::vector<std::string> Errors(int i) const { return clients_.at(i)->errors; }

  // Presses the lobby's play button of client i.
  bool PressPlay(int i);
  // The client leaves: its world is stopped and removed from the stepping (its links go).
  void Remove(int i);

  void Step(int frames = 1);
  void RunFor(double seconds);
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  network::Cloud& Cloud() { return cloud_; }
  double Frame() const { return options_.frame; }

 private:
  struct Client {
    std::unique_ptr<engine::World> world;
    std::vector<RoundLine> lines;
    std::vector<std::string> errors;
    bool stopped = false;
  };
  Options options_;
  network::Cloud cloud_;
  std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace scenario
