#pragma once
// A cloud and N client worlds in one process, stepped in turn with a fixed frame (each world
// runs its fixed physics steps inside its frame). Every world has a network client linked
// to the cloud under the name "client<i>"; prefab registrars run on every world, late
// joiners included.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/net/cloud.h"
#include "platform/network.h"

namespace scenario {

class Harness {
 public:
  struct Options {
    int clients = 4;
    network::Cloud::Config cloud;
    network::LinkConditions link;
    double frame = engine::World::kHeadlessFrame;
    std::string appId;  // what the clients present
  };
  using Registrar = std::function<void(engine::World&)>;

  explicit Harness(Options options);
  Harness() : Harness(Options{}) {}
  ~Harness();

  network::Cloud& Cloud() { return cloud_; }
  int Size() const { return static_cast<int>(worlds_.size()); }
  engine::World& World(int i) { return *worlds_.at(i); }
  network::Client& Client(int i);
  static std::string ClientName(int i) { return "client" + std::to_string(i); }

  // Runs on every world now and on every world added later (prefabs, scene objects).
  void OnEveryWorld(Registrar registrar);
  // Adds a client world (a late joiner); returns its index.
  int AddClient();

  // One frame: the cloud, then every world in order.
  void Step(int frames = 1);
  void RunFor(double seconds);
  // Steps until the condition holds; false when it did not within `maxSeconds`.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 5);

  // Connects client i and waits until it is connected to the master server.
  bool Connect(int i);
  // Connects client i and joins (or creates) the named room; waits until it is in.
  bool Join(int i, const std::string& room = "room");
  // Clients 0..n-1 join the room in order, so client 0 is the master.
  bool JoinAll(const std::string& room = "room");

 private:
  Options options_;
  network::Cloud cloud_;
  std::vector<std::unique_ptr<engine::World>> worlds_;
  std::vector<Registrar> registrars_;
};

}  // namespace scenario
