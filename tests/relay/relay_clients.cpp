#include "relay/relay_clients.h"

#include <algorithm>
#include <thread>

namespace relay_test {

bool Journal::Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

void Journal::OnDisconnected(network::DisconnectCause cause) {
  causes.push_back(cause);
  lines.push_back(std::string("disconnected: ") + network::DisconnectCauseName(cause));
}
void Journal::OnMasterClientSwitched(const network::Player& p) {
  lines.push_back("master " + std::to_string(p.actorNumber));
}
void Journal::OnPlayerEnteredRoom(const network::Player& p) {
  lines.push_back("entered " + std::to_string(p.actorNumber));
}
void Journal::OnPlayerLeftRoom(const network::Player& p) { lines.push_back("left " + std::to_string(p.actorNumber)); }

void Ball::Awake() {
  dataAtAwake = View().InstantiationData();
  View().AddObserver(*this);
}

void Ball::OnDestroy() {
  if (auto* view = gameObject().GetComponent<network::NetworkView>()) view->RemoveObserver(*this);
}

const engine::MethodTable& Ball::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Ball>().Add("Hit", &Ball::Hit);
  return table;
}

void Ball::WriteState(network::ObjectState& state) {
  ++written;
  state.first = {static_cast<float>(written), 0, 0};
  state.second = gameObject().Position();
  state.animator.push_back({0, written});  // its one parameter, the bounce count
  wrote.push_back(state);
}

settings::Settings RelaySettings(uint16_t port) {
  settings::Settings s;
  s.Set("relay_best", "127.0.0.1:" + std::to_string(port));
  s.Set("relay_best_region", "kr");
  return s;
}

RelayClients::RelayClients(std::function<void()> pumpRelay) : pumpRelay_(std::move(pumpRelay)) {}
RelayClients::~RelayClients() = default;

network::Client& RelayClients::Client(int i) { return *World(i).GetService<network::Client>(); }

int RelayClients::Add(std::shared_ptr<network::Connector> connector, const std::string& appId) {
  int index = static_cast<int>(worlds_.size());
  auto world = std::make_unique<engine::World>("client" + std::to_string(index), 100 + index);
  auto& client = world->AddService<network::Client>(*world, std::move(connector));
  client.Settings().appId = appId;
  client.SetGameVersion("1");
  client.SetNickName("client" + std::to_string(index));
  {
    engine::World::Scope scope(*world);
    world->CreateObject("Journal").AddComponent<Journal>();
    world->RegisterPrefab("Test/Ball", [](engine::GameObject& root) {
      root.AddComponent<network::NetworkView>();
      root.AddComponent<Ball>();
    });
  }
  worlds_.push_back({std::move(world), Clock::now()});
  return index;
}

void RelayClients::Step() {
  if (pumpRelay_) pumpRelay_();
  for (auto& e : worlds_) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - e.lastFrame).count();
    e.lastFrame = now;
    e.world->Step(std::min(dt, engine::World::kMaxFrameDelta));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool RelayClients::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    Step();
  }
  return true;
}

void RelayClients::RunFor(double seconds) {
  RunUntil([] { return false; }, seconds);
}

bool RelayClients::Join(int i, const std::string& room, double maxSeconds) {
  network::Client& c = Client(i);
  if (!c.ConnectUsingSettings()) return false;
  if (!RunUntil([&] { return c.State() == network::ClientState::ConnectedToMaster; }, maxSeconds)) return false;
  if (!c.JoinOrCreateRoom(room, network::RoomOptions{20, true})) return false;
  return RunUntil([&] { return c.InRoom(); }, maxSeconds);
}

}  // namespace relay_test
