/*
 * Advances several complete game worlds and the cloud between them from one loop. AddClient builds
 * a world, hooks its log and steps the whole room until the newcomer is in, so earlier clients
 * keep running meanwhile. Step moves the cloud first, then each world that has not been stopped;
 * RunFor and RunUntil rest on it.
 */
#include "scenarios/game_room.h"

#include "app/game_world.h"
#include "lobby/server_manager.h"
#include "platform/widgets.h"

namespace scenario {
namespace {
constexpr const char* kRoundPrefix = "round: ";

network::Cloud::Config CloudConfig(uint64_t seed) {
  network::Cloud::Config config;
  config.seed = seed;
  return config;
}
}  // namespace

GameRoom::GameRoom(Options options) : options_(options), cloud_(CloudConfig(options.seed)) {
  cloud_.SetConditions(options_.link);
}

GameRoom::~GameRoom() = default;

bool GameRoom::AddClient(const std::string& language) {
  int index = Size();
  auto client = std::make_unique<Client>();
  app::WorldSetup setup;
  setup.name = "client" + std::to_string(index);
  // Room seed 1 gives the worlds 100, 101, 102 and so on, so each client has its own repeatable
  // seed.
  setup.seed = 100 * options_.seed + static_cast<uint64_t>(index);
  setup.language = language;
  setup.connector = cloud_.ConnectorFor(setup.name);
  client->world = app::CreateGameWorld(setup);
  Client* c = client.get();
  // The sink keeps a raw pointer, which stays valid because moving the unique_ptr into clients_
  // does not move the Client itself.
  client->world->SetLogSink([c](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) c->errors.push_back(line);
    auto at = line.find(kRoundPrefix);
    if (at == std::string::npos) return;
    network::Client* net = c->world->GetService<network::Client>();
    c->lines.push_back({net ? net->Time() : 0.0, line.substr(at + std::string(kRoundPrefix).size())});
  });
  clients_.push_back(std::move(client));
  // A client that fails to get in within 10 simulated seconds still keeps its slot and counts in
  // Size().
  return RunUntil(
      [&] {
        MainManager* hub = World(index).GetSingleton<MainManager>();
        return hub && hub->Server && hub->Server->Connected && Net(index).InRoom();
      },
      10);
}

network::Client& GameRoom::Net(int i) { return *World(i).GetService<network::Client>(); }
MainManager& GameRoom::Hub(int i) { return *World(i).GetSingleton<MainManager>(); }

std::vector<RoundLine> GameRoom::LinesStarting(int i, const std::string& prefix) const {
  std::vector<RoundLine> out;
  for (const RoundLine& l : Lines(i))
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

bool GameRoom::PressPlay(int i) { return widgets::Press(World(i), "UI/LobyPanel/PlayButton"); }

// The slot is kept, so the other clients' indices do not shift and the recorded lines stay
// readable.
void GameRoom::Remove(int i) {
  Client& c = *clients_.at(i);
  c.world->Shutdown();
  c.stopped = true;
}

void GameRoom::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    cloud_.Step(options_.frame);
    for (auto& c : clients_)
      if (!c->stopped) c->world->Step(options_.frame);
  }
}

// Adding 0.5 rounds to the nearest frame: 0.12 s at 0.05 is 2.4 frames and runs 2.
void GameRoom::RunFor(double seconds) { Step(static_cast<int>(seconds / options_.frame + 0.5)); }

bool GameRoom::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  for (double t = 0; t <= maxSeconds; t += options_.frame) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace scenario
