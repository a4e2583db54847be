// The state stream under loss and jitter, through a UDP proxy on the watcher's link
// (10 % of datagrams lost each way, 100 ± 50 ms each way): about as many updates arrive as the
// loss lets through. Updates of different objects overtake each other under jitter; none of
// them may be dropped for it, and ENet must not throttle them away. HORDE_LONG_TESTS=1 runs it
// for 30 s instead of 4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/net/enet_connector.h"
#include "relay/relay_clients.h"
#include "relay/relay_process.h"
#include "support/udp_proxy.h"

namespace relay_test {
namespace {

using testing_support::UdpProxy;

const std::string kApp = "loss-test-app";
constexpr int kBalls = 10;

class RelayUnderLoss : public RelayProgramTest {
 protected:
  // A relay, a watcher behind a proxy with `policy` and an owner on a direct link, both in
  // `room`, the owner with kBalls balls.
  void StartRoom(testing_support::ProxyPolicy policy, const std::string& room) {
    relay.emplace(std::vector<std::string>{"--port", "0", "--app-id", kApp});
    uint16_t port = relay->WaitForPort();
    ASSERT_NE(port, 0) << relay->Output();
    proxy.emplace(port, policy);
    watcher = clients.Add(network::MakeRelayConnector(RelaySettings(proxy->Port())), kApp);
    owner = clients.Add(network::MakeRelayConnector(RelaySettings(port)), kApp);
    ASSERT_TRUE(clients.Join(watcher, room));
    ASSERT_TRUE(clients.Join(owner, room));
    for (int i = 0; i < kBalls; ++i)
      balls.push_back(clients.Client(owner)
                          .Instantiate("Test/Ball", {static_cast<float>(i), 0, 0}, engine::Quat::Identity())
                          ->GetComponent<Ball>());
  }

  std::optional<RelayProcess> relay;
  std::optional<UdpProxy> proxy;
  RelayClients clients;
  int watcher = 0, owner = 0;
  std::vector<Ball*> balls;  // the owner's
};

TEST_F(RelayUnderLoss, StateUpdatesArriveAtTheRateTheLossAllows) {
  ASSERT_NO_FATAL_FAILURE(StartRoom({0.10, 0.100, 0.050, 0, 7}, "lossy"));
  std::vector<int> ids;
  for (Ball* b : balls) ids.push_back(b->View().ViewId());
  auto ball = [&](int client, int id) -> Ball* {
    network::NetworkView* v = clients.Client(client).FindView(id);
    return v ? v->gameObject().GetComponent<Ball>() : nullptr;
  };
  ASSERT_TRUE(clients.RunUntil(
      [&] {
        for (int id : ids)
          if (!ball(watcher, id) || ball(watcher, id)->read.empty()) return false;
        return true;
      },
      5));

  // Each update carries its number in the owner's stream (Ball::WriteState): the updates
  // written within the window are counted, and which of them the watcher read.
  std::vector<int> from, to;
  for (int id : ids) from.push_back(ball(owner, id)->written);
  double seconds = std::getenv("HORDE_LONG_TESTS") ? 30 : 4;
  clients.RunFor(seconds);
  for (int id : ids) to.push_back(ball(owner, id)->written);
  clients.RunFor(0.4);  // what was on its way when the window closed
  long written = 0, read = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    written += to[i] - from[i];
    std::set<int> seen;
    for (const auto& state : ball(watcher, ids[i])->read) {
      int n = static_cast<int>(state.first.x);
      if (n > from[i] && n <= to[i]) seen.insert(n);
    }
    read += static_cast<long>(seen.size());
  }
  ASSERT_GT(written, static_cast<long>(kBalls * 9 * seconds));
  double delivered = static_cast<double>(read) / static_cast<double>(written);
  std::cout << "state updates delivered: " << read << " of " << written << " (" << delivered * 100 << " %)\n";
  EXPECT_GT(delivered, 0.80);
  EXPECT_LE(delivered, 1.0);
  EXPECT_GT(proxy->Dropped(), 0);
  EXPECT_TRUE(clients.JournalOf(watcher).causes.empty());
}

// The relay sends the watcher behind the lossy link each update as what changed since a state
// the watcher acknowledged, against baselines that loss and reordering keep taking away: what
// the watcher reads is exactly what the owner wrote, update for update, bit for bit.
TEST_F(RelayUnderLoss, UpdatesArriveExactlyAsWritten) {
  ASSERT_NO_FATAL_FAILURE(StartRoom({0.2, 0.03, 0.02, 0, 11}, "exact"));
  // The balls roll on, each at its own pace in 0.01 steps, and now and then stand still.
  int round = 0;
  clients.RunUntil(
      [&] {
        ++round;
        for (size_t i = 0; i < balls.size(); ++i) {
          if ((round / 40 + static_cast<int>(i)) % 3 == 0) continue;
          engine::Vec3 p = balls[i]->gameObject().Position();
          double x = std::round(p.x * 100) + static_cast<double>(i + 1);
          balls[i]->gameObject().SetPosition({static_cast<float>(x / 100), p.y, p.z});
        }
        return false;
      },
      4);
  clients.RunFor(0.4);  // what was on its way

  long written = 0, read = 0;
  for (Ball* ball : balls) {
    written += ball->written;
    network::NetworkView* copy = clients.Client(watcher).FindView(ball->View().ViewId());
    ASSERT_NE(copy, nullptr);
    for (const network::ObjectState& got : copy->gameObject().GetComponent<Ball>()->read) {
      auto n = static_cast<size_t>(got.first.x);
      ASSERT_TRUE(n >= 1 && n <= ball->wrote.size()) << "an update never written: " << got.first.x;
      const network::ObjectState& sent = ball->wrote[n - 1];
      EXPECT_EQ(std::memcmp(&got.first, &sent.first, sizeof sent.first), 0) << "update " << n;
      EXPECT_EQ(std::memcmp(&got.second, &sent.second, sizeof sent.second), 0) << "update " << n;
      EXPECT_EQ(got.animator, sent.animator) << "update " << n;
      ++read;
    }
  }
  std::cout << "state updates read: " << read << " of " << written << "\n";
  // About 20 % lost on the way (whole datagrams of ten updates, so it varies); changes that
  // named baselines the watcher lacks would be dropped on top and take far more.
  EXPECT_GT(static_cast<double>(read) / static_cast<double>(written), 0.6);
  EXPECT_GT(proxy->Dropped(), 0);
  EXPECT_TRUE(clients.JournalOf(watcher).causes.empty());
}

// The goodbye once went out a single time before the link was reset: under loss the others
// learnt of the leave only by the 10 s time-out. Now it is retried until acknowledged.
TEST_F(RelayUnderLoss, ALeaveIsNoticedAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartRoom({0, 0.01, 0, 0, 3}, "leaving"));
  // The watcher, behind the proxy, is the one that leaves.
  ASSERT_TRUE(clients.RunUntil([&] { return clients.JournalOf(watcher).Has("entered 2"); }));
  proxy->SetLoss(0.5);
  clients.Client(watcher).Disconnect();
  EXPECT_TRUE(clients.RunUntil([&] { return clients.JournalOf(owner).Has("left 1"); }, 3));
}

}  // namespace
}  // namespace relay_test
