// How a client that cannot reach a relay ends: with cause Other, at once or within the
// connect time-out, so that the game can fall back to single-player play.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/enet_address.h"
#include "platform/net/enet_connector.h"
#include "relay/relay_clients.h"
#include "support/loopback_socket.h"

namespace relay_test {
namespace {

TEST(RelayAddress, ParsesHostAndPortAndRefusesAnythingElse) {
  EXPECT_EQ(network::ParseRelayAddress("127.0.0.1:5056"), (network::RelayAddress{"127.0.0.1", 5056}));
  EXPECT_EQ(network::ParseRelayAddress("relay.example:65535"), (network::RelayAddress{"relay.example", 65535}));
  for (const char* bad : {"", "127.0.0.1", ":5056", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:+5",
                          "127.0.0.1:50x", "::1:5056", "127.0.0.1:5056 "})
    EXPECT_FALSE(network::ParseRelayAddress(bad)) << bad;
}

TEST(RelayConnector, ARelayThatDoesNotAnswerEndsAsOtherWithinTheConnectTimeout) {
  testing_support::LoopbackSocket silent;  // bound, and never answers
  ASSERT_NE(silent.Port(), 0);
  RelayClients clients;
  int i = clients.Add(network::MakeRelayConnector(RelaySettings(silent.Port())), "app");
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(clients.Client(i).ConnectUsingSettings());
  ASSERT_TRUE(clients.RunUntil([&] { return !clients.JournalOf(i).causes.empty(); }, 6));
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(clients.JournalOf(i).causes, std::vector{network::DisconnectCause::Other});
  EXPECT_EQ(clients.Client(i).State(), network::ClientState::Disconnected);
  EXPECT_GE(took, network::kDefaultRelayConnectTimeout - 0.5);  // ENet did try for a while
  EXPECT_LE(took, network::kDefaultRelayConnectTimeout + 1.5);
}

TEST(RelayConnector, ARegionWithoutAUsableAddressEndsAsOtherAtOnce) {
  settings::Settings s = RelaySettings(5056);
  s.Set("relay_jp", "not-an-address");
  RelayClients clients;
  for (const char* region : {"usw", "jp"}) {
    int i = clients.Add(network::MakeRelayConnector(s), "app");
    clients.Client(i).Settings().fixedRegion = region;
    ASSERT_TRUE(clients.Client(i).ConnectUsingSettings());
    clients.Step();
    clients.Step();
    EXPECT_EQ(clients.JournalOf(i).causes, std::vector{network::DisconnectCause::Other}) << region;
  }
}

}  // namespace
}  // namespace relay_test
