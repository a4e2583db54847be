// The relay's network threads against its hosts: as many threads serve the hosts as the peers
// need, the others are never woken, and a peer gets what the room sends it within the batch
// window whichever thread serves its host. The relay is polled on the test's own thread,
// between the peers' pumps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/enet_server.h"
#include "relay/hostile_peer.h"

namespace relay_test {
namespace {

namespace wire = network::wire;

const std::string kAppId = "relay-test-app";

double Seconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Relay {
 public:
  Relay(int hosts, size_t peersPerThread, double batchWindow = 0.004)
      : server_(Config(hosts, peersPerThread, batchWindow), Seconds, [](const std::string&) {}) {}

  static network::EnetServer::Config Config(int hosts, size_t peersPerThread, double batchWindow) {
    network::EnetServer::Config c;
    c.threads = hosts;
    c.peersPerThread = peersPerThread;
    c.batchWindow = batchWindow;
    c.service.appId = kAppId;
    return c;
  }
  network::EnetServer& Server() { return server_; }

  // A peer more, greeted (its link counted) and, when `room` is named, in that room.
  HostilePeer& Add(const std::string& room = "") {
    peers_.push_back(std::make_unique<HostilePeer>(server_.Port()));
    HostilePeer& peer = *peers_.back();
    peer.Send(wire::Hello{kAppId, "1", "threads"});
    EXPECT_TRUE(Until([&] { return peer.Count<wire::Welcome>() > 0; })) << "peer " << peers_.size();
    if (!room.empty()) {
      peer.Send(wire::JoinOrCreate{room, {20, true}});
      EXPECT_TRUE(Until([&] { return peer.Count<wire::Joined>() > 0; })) << "peer " << peers_.size();
    }
    return peer;
  }
  // Closes the newest peer's link and waits until the relay has let it go.
  void DropNewest() {
    size_t left = server_.LinkCount() - 1;
    peers_.pop_back();
    EXPECT_TRUE(Until([&] { return server_.LinkCount() == left; }));
  }
  HostilePeer& Peer(size_t i) { return *peers_.at(i); }
  size_t PeerCount() const { return peers_.size(); }

  // Polls the relay and pumps every peer until the condition holds (false: not within 3 s).
  bool Until(const std::function<bool()>& condition, double seconds = 3) {
    for (double until = Seconds() + seconds; Seconds() < until;) {
      server_.Poll(1);
      for (auto& p : peers_) p->Pump();
      if (condition()) return true;
    }
    return false;
  }

 private:
  network::EnetServer server_;
  std::vector<std::unique_ptr<HostilePeer>> peers_;
};

struct Serving {
  const char* name;
  size_t peersPerThread;
  int servingThreads;  // with the room's 8 peers over 4 hosts
};

void PrintTo(const Serving& s, std::ostream* os) { *os << s.name; }

class EveryHostServed : public ::testing::TestWithParam<Serving> {};

// Quiet receivers hear only through what the relay hands their hosts: one that waited for its
// host's next timer (a keep-alive, half a second away) instead would be late.
TEST_P(EveryHostServed, EachReceiverGetsEveryUpdateWithinTheWindow) {
  constexpr double kWindow = 0.02;
  constexpr double kLate = 0.25;  // the window and the threads' wake-ups, with a wide margin
  Relay relay(4, GetParam().peersPerThread, kWindow);
  HostilePeer& sender = relay.Add("room");
  for (int i = 0; i < 7; ++i) relay.Add("room");
  ASSERT_EQ(relay.Server().ServingThreads(), GetParam().servingThreads);
  int id = sender.Actor() * wire::kIdsPerActor + 1;
  sender.Send(wire::Instantiate{id, false, "Test/Ball", {}, engine::Quat::Identity(), 0, {}, 0});
  ASSERT_TRUE(relay.Until([&] {
    for (size_t i = 1; i < relay.PeerCount(); ++i)
      if (relay.Peer(i).Count<wire::Created>() == 0) return false;
    return true;
  }));

  double latest = 0;
  for (int update = 1; update <= 8; ++update) {
    double sentAt = Seconds();
    sender.Send(wire::State{id, 0, {{static_cast<float>(update), 0, 0}, {}, {}}});
    auto heard = [&](HostilePeer& peer) {
      for (const auto& m : peer.received)
        if (auto s = std::get_if<wire::StateEvent>(&m); s && s->state.first.x == static_cast<float>(update))
          return true;
      return false;
    };
    std::vector<bool> done(relay.PeerCount(), false);
    ASSERT_TRUE(relay.Until([&] {
      bool all = true;
      for (size_t i = 1; i < relay.PeerCount(); ++i) {
        if (!done[i] && heard(relay.Peer(i))) done[i] = true, latest = std::max(latest, Seconds() - sentAt);
        all = all && done[i];
      }
      return all;
    })) << "update "
        << update;
    relay.Until([] { return false; }, 0.05);
  }
  EXPECT_LT(latest, kLate);
}

INSTANTIATE_TEST_SUITE_P(Threads, EveryHostServed,
                         ::testing::Values(Serving{"OneThreadForAllHosts", 64, 1}, Serving{"AThreadAHost", 2, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

// A host walks only the slots of its peer table in use: peers connecting all at once, more
// than it keeps free, still get in, and again into the slots of peers that left.
TEST(RelayThreads, PeersConnectingAtOnceAllGetSlots) {
  network::EnetServer server(Relay::Config(1, 64, 0.004), Seconds, [](const std::string&) {});
  std::vector<std::unique_ptr<HostilePeer>> peers;
  auto settle = [&] {
    for (double until = Seconds() + 3; Seconds() < until && server.LinkCount() != peers.size();) {
      server.Poll(1);
      for (auto& p : peers) p->Pump();
    }
    return server.LinkCount();
  };
  auto connectAtOnce = [&](size_t n) {
    for (size_t i = 0; i < n; ++i) peers.push_back(std::make_unique<HostilePeer>(server.Port()));
    return settle();
  };
  EXPECT_EQ(connectAtOnce(60), 60u);  // within the links one address may hold
  peers.resize(30);                   // the newest leave: the table is cut below their slots
  EXPECT_EQ(settle(), 30u);
  EXPECT_EQ(connectAtOnce(30), 60u);
}

// A thread that serves no host sleeps through connects, joins and the room's traffic.
TEST(RelayThreads, ThreadsBeyondWhatThePeersNeedAreNeverWoken) {
  Relay relay(4, 64);
  HostilePeer& sender = relay.Add("room");
  for (int i = 0; i < 5; ++i) relay.Add("room");
  int id = sender.Actor() * wire::kIdsPerActor + 1;
  sender.Send(wire::Instantiate{id, false, "Test/Ball", {}, engine::Quat::Identity(), 0, {}, 0});
  for (int update = 0; update < 20; ++update) {
    sender.Send(wire::State{id, 0, {{static_cast<float>(update), 0, 0}, {}, {}}});
    relay.Until([] { return false; }, 0.01);
  }
  EXPECT_TRUE(relay.Until([&] { return relay.Peer(5).Count<wire::StateEvent>() > 0; }));
  std::vector<uint64_t> wakes = relay.Server().Wakes();
  ASSERT_EQ(wakes.size(), 4u);
  EXPECT_GT(wakes[0], 0u);
  EXPECT_EQ(wakes[1] + wakes[2] + wakes[3], 0u);
}

// With four peers a thread over three hosts: a thread more as soon as the peers pass what the
// serving ones take, one fewer once they fit with a peer to spare; then the thread let go
// sleeps again.
TEST(RelayThreads, ServingThreadsFollowThePeers) {
  Relay relay(3, 4);
  struct Step {
    size_t peers;
    int serving;
  };
  for (Step step : {Step{1, 1}, Step{4, 1}, Step{5, 2}, Step{8, 2}, Step{9, 3}, Step{12, 3}, Step{13, 3}}) {
    while (relay.PeerCount() < step.peers) relay.Add();
    EXPECT_EQ(relay.Server().ServingThreads(), step.serving) << step.peers << " peers";
  }
  for (Step step : {Step{8, 3}, Step{7, 2}, Step{4, 2}, Step{3, 1}}) {
    while (relay.PeerCount() > step.peers) relay.DropNewest();
    EXPECT_EQ(relay.Server().ServingThreads(), step.serving) << step.peers << " peers";
  }
  relay.Until([] { return false; }, 0.1);  // the thread let go has woken for it and gone back to sleep
  uint64_t before = relay.Server().Wakes()[2];
  for (int i = 0; i < 20; ++i) {
    relay.Peer(0).Send(wire::Ping{static_cast<double>(i)});
    relay.Until([] { return false; }, 0.01);
  }
  EXPECT_EQ(relay.Server().Wakes()[2], before);
}

}  // namespace
}  // namespace relay_test
