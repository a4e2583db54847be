// The client across changes of link: the offline room lasts however long it is played, and
// the network time follows the clock of whichever service the current link reaches.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/net/cloud.h"
#include "platform/net/transport.h"
#include "platform/network.h"

namespace network {
namespace {

constexpr double kFrame = engine::World::kHeadlessFrame;

// Opens links to whichever cloud it currently points at: a relay restart, or another region
// served by another relay, is a new cloud behind the same client.
class SwitchingConnector : public Connector {
 public:
  std::shared_ptr<Connector> target;
  std::unique_ptr<Transport> Open(const std::string& region, std::string& resolved) override {
    return target->Open(region, resolved);
  }
};

class Disconnects : public CallbackComponent {
 public:
  std::vector<DisconnectCause> causes;
  void OnDisconnected(DisconnectCause cause) override { causes.push_back(cause); }
};

class ClientLink : public ::testing::Test {
 public:  // the cases of LinkChanges drive it
  ClientLink() {
    // The first service has been up for an hour when this client meets it.
    oldService.Step(3600);
    connector->target = oldService.ConnectorFor("me");
    client = &world.AddService<Client>(world, connector);
    engine::World::Scope scope(world);
    disconnects = &world.CreateObject("Journal").AddComponent<Disconnects>();
  }

  void Frame() {
    oldService.Step(kFrame);
    newService.Step(kFrame);
    world.Step(kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    for (double t = 0; t < seconds && !done(); t += kFrame) Frame();
    return done();
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }
  bool Connected() const { return client->State() == ClientState::ConnectedToMaster; }

  Cloud oldService;
  Cloud newService;
  std::shared_ptr<SwitchingConnector> connector = std::make_shared<SwitchingConnector>();
  engine::World world{"me"};
  Client* client = nullptr;
  Disconnects* disconnects = nullptr;
};

TEST_F(ClientLink, AnOfflineRoomLastsAsLongAsItIsPlayed) {
  client->SetOfflineMode(true);
  ASSERT_TRUE(RunUntil([&] { return Connected(); }));
  ASSERT_TRUE(client->JoinRandomRoom());
  ASSERT_TRUE(RunUntil([&] { return client->InRoom(); }));
  RunFor(300);  // nothing asked of the local room all this time
  EXPECT_TRUE(client->InRoom());
  EXPECT_TRUE(disconnects->causes.empty());
  EXPECT_DOUBLE_EQ(client->Time(), world.RealTime());
}

// How the link changes once the client runs on the old service's clock.
struct SwitchCase {
  const char* name;
  std::function<void(ClientLink&)> change;
  bool offline;  // the new clock is the local room's
  friend void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }
};

class LinkChanges : public ClientLink, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LinkChanges, RestartTheNetworkTimeOnTheNewClock) {
  ASSERT_TRUE(client->ConnectUsingSettings());
  ASSERT_TRUE(RunUntil([&] { return Connected(); }));
  RunFor(2);
  ASSERT_GT(client->Time(), 3600);

  newService.Step(30);  // the new service started half a minute ago
  connector->target = newService.ConnectorFor("me");
  GetParam().change(*this);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([&] { return Connected() && client->Time() > 0; }));
  double clock = GetParam().offline ? world.RealTime() : newService.Now();
  EXPECT_NEAR(client->Time(), clock, 0.2);
  // And it runs: countdowns in the new time go on.
  double before = client->Time();
  RunFor(5);
  EXPECT_NEAR(client->Time() - before, 5, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Network, LinkChanges,
    ::testing::Values(SwitchCase{"the single-player fallback",
                                 [](ClientLink& link) { link.client->SetOfflineMode(true); }, true},
                      SwitchCase{"a reconnect after a time-out reaches a restarted relay",
                                 [](ClientLink& link) {
                                   link.oldService.SetSilent("me", true);
                                   ASSERT_TRUE(link.RunUntil([&] { return !link.disconnects->causes.empty(); }));
                                   ASSERT_EQ(link.disconnects->causes.back(), DisconnectCause::ClientTimeout);
                                   ASSERT_TRUE(link.client->Reconnect());
                                 },
                                 false},
                      SwitchCase{"a new connection to another relay",
                                 [](ClientLink& link) {
                                   link.client->Disconnect();
                                   link.RunFor(0.1);
                                   ASSERT_TRUE(link.client->ConnectUsingSettings());
                                 },
                                 false}),
    [](const auto& test) {
      std::string n = test.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace network
