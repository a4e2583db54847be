// The relay against a naive ENet fan-out of the same traffic, in the same run: rooms of 20
// clients, each streaming the game's own update of a running avatar at 10 Hz (the position
// stream's two vectors of one- and two-decimal fields and the animator's eight parameters, as
// the avatar's owner writes them while it runs, stops and turns), from 1 to 200 rooms; row 0
// is the idle relay. As the game's client does, each client streams on its room's ticks of
// the shared clock (the relay's, Now() here), with the phase the game takes from the room's
// name; the fan-out's clients send on the same ticks. The two servers take turns, three times
// each, in alternating order, with peer tables of the same size. Per row and server, the
// median of the turns: CPU time per second of traffic (its threads', kernel included), CPU per
// room, bytes sent per client per second (UDP payload plus 28 bytes of IP and UDP header per
// datagram), the share of the updates sent in the window that arrived and their
// 99th-percentile latency (the load generator adds up to its 5 ms round), the relay's p99
// over the fan-out's, and the share of the relay's clients that joined their room. `valid` is
// 0 where either side delivered under 98 %: its ratios say nothing, and are 0. Rooms per
// process: the largest row so far whose relay delivery stays at 99 % or more.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "characters/player_position.h"
#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/enet_fanout.h"
#include "platform/net/enet_link.h"
#include "platform/net/enet_server.h"
#include "platform/net/stream_ticks.h"

namespace {

namespace wire = network::wire;
using Clock = std::chrono::steady_clock;

constexpr int kRoomSize = 20;
constexpr double kStreamInterval = 0.1;
constexpr int kGeneratorThreads = 8;
constexpr size_t kWave = 100;  // clients made at once
constexpr double kWarmUp = 1.5;
constexpr double kWindow = 3;
const std::string kApp = "bench";

const Clock::time_point kStart = Clock::now();
double Now() { return std::chrono::duration<double>(Clock::now() - kStart).count(); }

// CPU time of this process's threads whose names start with `prefix` (a server's polling
// thread and its network threads), kernel time included.
double ThreadsCpuSeconds(const std::string& prefix) {
  double total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind(prefix, 0) != 0) continue;
    std::ifstream schedstat(task.path() / "schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    total += nanoseconds * 1e-9;
  }
  return total;
}

// A server on a thread of its own, polled until stopped.
class ServerThread {
 public:
  template <class Server>
  void Run(Server& server, const char* name) {
    thread_ = std::thread([this, &server, name] {
      pthread_setname_np(pthread_self(), name);
      while (!stop_) {
        server.Poll(50);  // as horde-relay polls its service
        network::WireStats sent = server.Sent();
        bytes_ = sent.bytes;
        datagrams_ = sent.datagrams;
      }
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  ~ServerThread() { Stop(); }
  network::WireStats Sent() const { return {bytes_, datagrams_}; }

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> bytes_{0}, datagrams_{0};
};

// What every client streams: the game's normal-mode update of an avatar, as Player_Position
// and AnimatorView write it (velocity to 0.1, yaw to 1, position to 0.01, then the Human
// controller's parameters in its order: "Alive", "Hit", "Jump", "Attack", "Heal", "Heal2",
// "MotionType", "Speed"). The avatar runs a stretch one way at the run speed (velocity and yaw
// constant, the position advancing), stops a while ("Speed" 0), then runs on, either way; now
// and then it jumps.
class RunningAvatar {
 public:
  explicit RunningAvatar(unsigned seed) : random_(seed), position_{Uniform(-40, 40), -2.5f, Uniform(-3, 3)} { Turn(); }

  network::ObjectState Next() {
    if (--left_ <= 0) running_ ? Stop() : Turn();
    if (running_) position_ = position_ + velocity_ * static_cast<float>(kStreamInterval);
    bool jump = running_ && Uniform(0, 1) < 0.03f;
    engine::Vec3 velocity = running_ ? velocity_ : engine::Vec3{};
    network::ObjectState update;
    update.first = {RoundTo(velocity.x, 1), RoundTo(yaw_, 0), RoundTo(velocity.z, 1)};
    update.second = {RoundTo(position_.x, 2), RoundTo(position_.y, 2), RoundTo(position_.z, 2)};
    update.animator = {{0, true},  {1, false}, {2, jump}, {3, false},
                       {4, false}, {5, false}, {6, 0},    {7, running_ ? 1.f : 0.f}};
    return update;
  }

 private:
  static constexpr float kRunSpeed = 4.6f;

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  int Updates(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  void Turn() {
    running_ = true;
    bool right = Uniform(0, 1) < 0.5f;
    yaw_ = right ? 90 : 270;
    velocity_ = {right ? kRunSpeed : -kRunSpeed, 0, Uniform(0, 1) < 0.3f ? Uniform(-0.6f, 0.6f) : 0};
    left_ = Updates(15, 40);
  }
  void Stop() {
    running_ = false;
    left_ = Updates(3, 12);
  }

  std::mt19937 random_;
  engine::Vec3 position_;
  engine::Vec3 velocity_;
  float yaw_ = 90;
  bool running_ = true;
  int left_ = 0;
};

std::string RoomName(int room) { return "room-" + std::to_string(room); }

std::string StateBytes(int viewId, double now, RunningAvatar& avatar) {
  return *wire::Encode(wire::State{viewId, now, avatar.Next()});
}

struct BenchClient {
  std::unique_ptr<network::Transport> link;
  int room = 0;
  int viewId = 0;
  bool ready = false;
  double phase = 0;     // of its room's ticks
  double nextSend = 0;  // the first update goes once it is in its room
  std::unique_ptr<RunningAvatar> avatar;
};

struct Tally {
  std::atomic<bool> measuring{false};
  // Updates sent within the window count, and so do their arrivals, also after it closed.
  std::atomic<double> windowStart{1e300}, windowEnd{1e300};
  std::atomic<long> sent{0}, expected{0}, received{0};
  std::mutex mutex;
  std::vector<float> latencyMs;
};

class Generator {
 public:
  Generator(bool relay, uint16_t port, int rooms, Tally& tally)
      : relay_(relay), tally_(tally), inRoom_(static_cast<size_t>(rooms)) {
    if (!relay)
      for (auto& n : inRoom_) n = kRoomSize;
    // The threads drive the clients made so far while more are made, a wave at a time, so
    // that no handshake waits for the whole crowd to exist.
    clients_.reserve(static_cast<size_t>(rooms * kRoomSize));
    for (int t = 0; t < kGeneratorThreads; ++t) threads_.emplace_back([this, t] { Drive(t); });
    for (int r = 0; r < rooms; ++r)
      for (int k = 0; k < kRoomSize; ++k) {
        auto c = std::make_unique<BenchClient>();
        c->link = network::OpenEnetLink({"127.0.0.1", port});
        c->room = r;
        c->avatar = std::make_unique<RunningAvatar>(static_cast<unsigned>(clients_.size()));
        c->phase = network::StreamPhase(RoomName(r), kStreamInterval);
        if (relay) {
          c->link->Send(*wire::Encode(wire::Hello{kApp, "1", "bench"}), network::Delivery::Reliable);
          c->link->Send(*wire::Encode(wire::JoinOrCreate{RoomName(r), {kRoomSize, true}}), network::Delivery::Reliable);
        } else {
          std::string group(4, '\0');
          std::memcpy(group.data(), &r, 4);
          c->link->Send(group, network::Delivery::Reliable);
          c->viewId = (k + 1) * wire::kIdsPerActor + 1;
          c->ready = true;
        }
        c->link->Flush();
        clients_.push_back(std::move(c));
        made_.store(clients_.size(), std::memory_order_release);
        if (clients_.size() % kWave == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
  }
  ~Generator() { Stop(); }

  bool AllReady() const { return ready_ == static_cast<long>(made_) || !relay_; }
  // The share of clients that joined their room (the relay's; the fan-out has no joining).
  double Joined() const { return relay_ ? static_cast<double>(ready_) / static_cast<double>(made_) : 1; }
  void Stop() {
    stop_ = true;
    for (auto& t : threads_)
      if (t.joinable()) t.join();
  }

 private:
  void Drive(int t) {
    // Named apart from the servers' threads, whatever the program is called.
    pthread_setname_np(pthread_self(), ("load-" + std::to_string(t)).c_str());
    std::vector<float> latencies;
    while (!stop_) {
      double now = Now();
      size_t made = made_.load(std::memory_order_acquire);
      for (size_t i = static_cast<size_t>(t); i < made; i += kGeneratorThreads) {
        BenchClient& c = *clients_[i];
        while (auto bytes = c.link->Receive()) Handle(c, *bytes, now, latencies);
        if (c.ready && now >= c.nextSend) {
          c.link->Send(StateBytes(c.viewId, now, *c.avatar), network::Delivery::Unreliable);
          c.link->Flush();
          c.nextSend = network::NextStreamTick(now, kStreamInterval, c.phase);
          if (tally_.measuring) ++tally_.sent, tally_.expected += inRoom_[static_cast<size_t>(c.room)] - 1;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(tally_.mutex);
    tally_.latencyMs.insert(tally_.latencyMs.end(), latencies.begin(), latencies.end());
  }

  void Handle(BenchClient& c, const std::string& bytes, double now, std::vector<float>& latencies) {
    auto decoded = wire::Decode(bytes);
    if (!decoded) return;
    const wire::Message& m = *decoded.message;
    double sentAt = -1;
    if (auto e = std::get_if<wire::StateEvent>(&m))
      sentAt = e->sentAt;
    else if (auto s = std::get_if<wire::State>(&m))
      sentAt = s->sentAt;
    else if (auto joined = std::get_if<wire::Joined>(&m)) {
      c.viewId = joined->localActor * wire::kIdsPerActor + 1;
      c.link->Send(
          *wire::Encode(wire::Instantiate{c.viewId, false, "Player/Player", {}, engine::Quat::Identity(), 0, {}, now}),
          network::Delivery::Reliable);
      c.link->Flush();
      c.ready = true;
      ++ready_;
      ++inRoom_[static_cast<size_t>(c.room)];
    }
    if (sentAt >= tally_.windowStart && sentAt < tally_.windowEnd) {
      ++tally_.received;
      latencies.push_back(static_cast<float>((now - sentAt) * 1000));
    }
  }

  bool relay_;
  Tally& tally_;
  std::vector<std::unique_ptr<BenchClient>> clients_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::atomic<long> ready_{0};
  std::atomic<size_t> made_{0};
  std::vector<std::atomic<int>> inRoom_;  // clients that joined, by room
};

struct Row {
  double cpuPerSecond = 0;
  double bytesPerClientSecond = 0;
  double delivery = 0;
  double p99Ms = 0;
  double joined = 0;
};

template <class Server>
Row Measure(std::unique_ptr<Server> server, bool relay, int rooms) {
  ServerThread thread;
  const std::string name = relay ? "relay" : "fan-out";  // the relay's network threads: relay-net-N
  thread.Run(*server, name.c_str());
  Tally tally;
  {
    Generator generator(relay, server->Port(), rooms, tally);
    auto deadline = Now() + 20;
    while (!generator.AllReady() && Now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUp));
    double cpu0 = ThreadsCpuSeconds(name);
    network::WireStats sent0 = thread.Sent();
    tally.windowStart = Now();
    tally.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(kWindow));
    tally.measuring = false;
    tally.windowEnd = Now();
    double cpu1 = ThreadsCpuSeconds(name);
    network::WireStats sent1 = thread.Sent();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // what was on its way
    generator.Stop();
    thread.Stop();
    Row row;
    row.cpuPerSecond = (cpu1 - cpu0) / kWindow;
    double bytes =
        static_cast<double>(sent1.bytes - sent0.bytes) + 28.0 * static_cast<double>(sent1.datagrams - sent0.datagrams);
    row.bytesPerClientSecond = rooms ? bytes / (rooms * kRoomSize) / kWindow : 0;
    // Each update is due at every other client that joined its room.
    row.delivery = tally.expected ? static_cast<double>(tally.received) / static_cast<double>(tally.expected) : 0;
    row.joined = generator.Joined();
    auto& l = tally.latencyMs;
    if (!l.empty()) {
      auto at = l.begin() + static_cast<long>(l.size() * 99 / 100);
      std::nth_element(l.begin(), at, l.end());
      row.p99Ms = *at;
    }
    return row;
  }
}

constexpr int kTurns = 3;
constexpr double kValidDelivery = 0.98;
constexpr double kRoomsPerProcessDelivery = 0.99;
int roomsPerProcess = 0;  // the largest row so far at which the relay delivered enough

// Per field, the median of the turns.
Row Median(std::vector<Row> rows) {
  auto median = [&](double Row::*field) {
    std::vector<double> v;
    for (const Row& r : rows) v.push_back(r.*field);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  Row m;
  for (double Row::*field : {&Row::cpuPerSecond, &Row::bytesPerClientSecond, &Row::delivery, &Row::p99Ms, &Row::joined})
    m.*field = median(field);
  return m;
}

void BM_RoomsOf20At10Hz(benchmark::State& state) {
  int rooms = static_cast<int>(state.range(0));
  const size_t slots = static_cast<size_t>(rooms * kRoomSize) + 64;
  Row relayRow, rawRow;
  for (auto _ : state) {
    std::vector<Row> relayTurns, rawTurns;
    auto relay = [&] {
      network::EnetServer::Config config;
      config.service.appId = kApp;
      config.service.maxUsers = static_cast<int>(slots);  // sizes its peer tables as the fan-out's
      // Every client of the load comes from the loopback address.
      config.peersPerAddress = 4095;
      config.service.fairUse.addressJoinsPerSecond = config.service.fairUse.addressJoinBurst = 1e18;
      config.threads = network::DefaultNetworkThreads();
      relayTurns.push_back(
          Measure(std::make_unique<network::EnetServer>(config, Now, [](const std::string&) {}), true, rooms));
    };
    auto raw = [&] { rawTurns.push_back(Measure(std::make_unique<network::EnetFanout>(slots), false, rooms)); };
    for (int turn = 0; turn < kTurns; ++turn) {
      if (turn % 2 == 0)
        relay(), raw();
      else
        raw(), relay();
    }
    relayRow = Median(relayTurns);
    rawRow = Median(rawTurns);
  }
  bool valid = rooms > 0 && relayRow.delivery >= kValidDelivery && rawRow.delivery >= kValidDelivery;
  if (rooms > 0 && relayRow.delivery >= kRoomsPerProcessDelivery) roomsPerProcess = std::max(roomsPerProcess, rooms);
  state.counters["valid"] = valid;
  state.counters["relay_cpu_ms_s"] = relayRow.cpuPerSecond * 1000;
  state.counters["raw_cpu_ms_s"] = rawRow.cpuPerSecond * 1000;
  state.counters["cpu_ratio"] = valid && rawRow.cpuPerSecond > 0 ? relayRow.cpuPerSecond / rawRow.cpuPerSecond : 0;
  state.counters["relay_cpu_pct_core_room"] = rooms ? relayRow.cpuPerSecond * 100 / rooms : relayRow.cpuPerSecond * 100;
  state.counters["relay_B_client_s"] = relayRow.bytesPerClientSecond;
  state.counters["raw_B_client_s"] = rawRow.bytesPerClientSecond;
  state.counters["relay_delivery_pct"] = relayRow.delivery * 100;
  state.counters["raw_delivery_pct"] = rawRow.delivery * 100;
  state.counters["relay_p99_ms"] = relayRow.p99Ms;
  state.counters["raw_p99_ms"] = rawRow.p99Ms;
  state.counters["p99_added_ms"] = valid ? relayRow.p99Ms - rawRow.p99Ms : 0;
  state.counters["relay_joined_pct"] = relayRow.joined * 100;
  state.counters["rooms_per_process"] = roomsPerProcess;
}

BENCHMARK(BM_RoomsOf20At10Hz)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
