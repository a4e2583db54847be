/*
 * Steps bare engine worlds, each with its own network client, against one simulated cloud.
 * Registrars fill the worlds, Connect and Join bring clients into a room, and both wait by
 * stepping everything through RunUntil, so the other clients advance too.
 */
#include "scenarios/harness.h"

namespace scenario {

// The cloud is built from options_, not from the moved-from parameter, so options_ must stay
// declared before cloud_.
Harness::Harness(Options options) : options_(std::move(options)), cloud_(options_.cloud) {
  cloud_.SetConditions(options_.link);
  for (int i = 0; i < options_.clients; ++i) AddClient();
}

Harness::~Harness() = default;

network::Client& Harness::Client(int i) { return *World(i).GetService<network::Client>(); }

void Harness::OnEveryWorld(Registrar registrar) {
  for (auto& w : worlds_) {
    engine::World::Scope scope(*w);
    registrar(*w);
  }
  // Stored so that AddClient can replay the registrars, in the same order, on worlds added later.
  registrars_.push_back(std::move(registrar));
}

int Harness::AddClient() {
  int index = Size();
  auto world = std::make_unique<engine::World>(ClientName(index), 100 + index);
  auto& client = world->AddService<network::Client>(*world, cloud_.ConnectorFor(ClientName(index)));
  client.Settings().appId = options_.appId;
  client.SetGameVersion("1");
  client.SetNickName(ClientName(index));
  {
    engine::World::Scope scope(*world);
    for (auto& r : registrars_) r(*world);
  }
  worlds_.push_back(std::move(world));
  return index;
}

void Harness::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    cloud_.Step(options_.frame);
    for (auto& w : worlds_) w->Step(options_.frame);
  }
}

void Harness::RunFor(double seconds) { Step(static_cast<int>(seconds / options_.frame + 0.5)); }

bool Harness::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  // Time here is simulated. The condition is tested before each step, so one that already holds
  // costs no frame.
  for (double t = 0; t <= maxSeconds; t += options_.frame) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

bool Harness::Connect(int i) {
  network::Client& c = Client(i);
  if (!c.ConnectUsingSettings()) return false;
  return RunUntil([&] { return c.State() == network::ClientState::ConnectedToMaster; });
}

bool Harness::Join(int i, const std::string& room) {
  network::Client& c = Client(i);
  // Connects only when disconnected, so calling Connect beforehand is optional.
  if (c.State() == network::ClientState::Disconnected && !Connect(i)) return false;
  if (!c.JoinOrCreateRoom(room, network::RoomOptions{20, true})) return false;
  return RunUntil([&] { return c.InRoom(); });
}

bool Harness::JoinAll(const std::string& room) {
  // Stops at the first failure, leaving later clients unjoined.
  for (int i = 0; i < Size(); ++i)
    if (!Join(i, room)) return false;
  return true;
}

}  // namespace scenario
