// Three clients, each in its own world, meet in one room of a relay serving on a real UDP
// socket of the loopback (the relay's loop runs in this process, between the clients' frames).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/enet_connector.h"
#include "platform/net/enet_link.h"
#include "platform/net/enet_server.h"
#include "relay/hostile_peer.h"
#include "relay/relay_clients.h"

namespace relay_test {
namespace {

using engine::Quat;
using engine::Vec3;
using network::Target;

const network::CreationData kData = {true, 7, 1.5f, 2.25, "name", Vec3{1, 2, 3}, engine::ValueList{1, "x"}};
const std::string kAppId = "relay-test-app";

double Seconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With one network thread, and with several, whose hosts share the port: the clients of one
// room then mostly reach the relay through different hosts.
class RelaySession : public ::testing::TestWithParam<int> {
 protected:
  RelaySession()
      : server_(
            Config(),
            [start = std::chrono::steady_clock::now()] {
              return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            },
            [this](const std::string& line) { log_.push_back(line); }),
        clients_([this] { server_.Poll(0); }) {}

  static network::EnetServer::Config Config() {
    network::EnetServer::Config c;
    c.threads = GetParam();
    c.service.appId = kAppId;
    c.service.region = "kr";
    return c;
  }
  int AddClient(const std::string& appId = kAppId) {
    return clients_.Add(network::MakeRelayConnector(RelaySettings(server_.Port())), appId);
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : log_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  Ball* BallIn(int world, int viewId) {
    network::NetworkView* v = clients_.Client(world).FindView(viewId);
    return v ? v->gameObject().GetComponent<Ball>() : nullptr;
  }
  static int ViewIdOf(engine::GameObject* o) { return o ? o->GetComponent<network::NetworkView>()->ViewId() : 0; }

  std::vector<std::string> log_;
  network::EnetServer server_;
  RelayClients clients_;
};

TEST_P(RelaySession, ThreeClientsShareCreationsCallsStateAndSurviveTheMasterLeaving) {
  for (int i = 0; i < 3; ++i) {
    AddClient();
    ASSERT_TRUE(clients_.Join(i)) << "client " << i;
  }
  // Each client hears through its own host (with several network threads), so each is waited for.
  ASSERT_TRUE(clients_.RunUntil([&] {
    for (int i = 0; i < 3; ++i)
      if (clients_.Client(i).CurrentRoom()->playerCount != 3) return false;
    return clients_.JournalOf(0).Has("entered 3");
  }));
  for (int i = 0; i < 3; ++i) {
    auto& c = clients_.Client(i);
    EXPECT_EQ(c.CurrentRoom()->playerCount, 3) << "client " << i;
    EXPECT_EQ(c.LocalActorNumber(), i + 1);
    EXPECT_EQ(c.MasterClient()->actorNumber, 1);
    EXPECT_EQ(c.CloudRegion(), "kr");
    EXPECT_NEAR(c.Time(), clients_.Client(0).Time(), 0.05);  // one clock: the relay's
  }
  EXPECT_EQ(server_.Service().RoomCount(), 1u);
  EXPECT_TRUE(Logged("join: peer 3 joined room \"room\" as actor 3"));

  // Creations with their data: player-owned ones of the master and of client 1, a room-owned one.
  int mastersOwn = ViewIdOf(clients_.Client(0).Instantiate("Test/Ball", {}, Quat::Identity()));
  int roomBall = ViewIdOf(clients_.Client(0).InstantiateRoomObject("Test/Ball", {}, Quat::Identity(), 0, {42}));
  int ball = ViewIdOf(clients_.Client(1).Instantiate("Test/Ball", {4, 5, 6}, Quat::Identity(), 0, kData));
  ASSERT_TRUE(mastersOwn && roomBall && ball);
  ASSERT_TRUE(clients_.RunUntil(
      [&] { return BallIn(2, ball) && BallIn(2, roomBall) && BallIn(0, ball) && BallIn(1, roomBall); }));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(BallIn(i, ball)->dataAtAwake, kData) << "client " << i;
    EXPECT_EQ(BallIn(i, ball)->View().OwnerActor(), 2);
    EXPECT_EQ(BallIn(i, roomBall)->dataAtAwake, network::CreationData{42});
    EXPECT_TRUE(BallIn(i, roomBall)->View().IsRoomObject());
  }

  // A remote call reaches the others with the sender's actor number.
  ASSERT_TRUE(BallIn(2, roomBall)->View().Rpc("Hit", Target::Others, {9}));
  ASSERT_TRUE(
      clients_.RunUntil([&] { return !BallIn(0, roomBall)->hits.empty() && !BallIn(1, roomBall)->hits.empty(); }));
  EXPECT_EQ(BallIn(0, roomBall)->hits.at(0), std::make_pair(3, 9));
  EXPECT_EQ(BallIn(1, roomBall)->hits.at(0), std::make_pair(3, 9));
  EXPECT_TRUE(BallIn(2, roomBall)->hits.empty());

  // The owner's state stream reaches the others, in order.
  Ball* receiver = BallIn(0, ball);
  ASSERT_TRUE(clients_.RunUntil([&] { return receiver->read.size() >= 3; }));
  EXPECT_EQ(receiver->read.back().second, (Vec3{4, 5, 6}));
  for (size_t k = 1; k < receiver->read.size(); ++k)
    EXPECT_GT(receiver->read[k].first.x, receiver->read[k - 1].first.x);
  EXPECT_TRUE(BallIn(1, ball)->read.empty());  // the owner writes, never reads

  // The master leaves: its own ball goes, the room's ball passes to actor 2.
  clients_.Client(0).Disconnect();
  ASSERT_TRUE(clients_.RunUntil(
      [&] { return clients_.JournalOf(2).Has("master 2") && clients_.JournalOf(1).Has("master 2"); }));
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(clients_.JournalOf(i).Has("left 1")) << "client " << i;
    EXPECT_EQ(clients_.Client(i).CurrentRoom()->playerCount, 2);
    EXPECT_EQ(clients_.Client(i).FindView(mastersOwn), nullptr);
    ASSERT_NE(BallIn(i, roomBall), nullptr);
    EXPECT_EQ(BallIn(i, roomBall)->View().IsMine(), i == 1);
  }
  EXPECT_TRUE(clients_.RunUntil([&] { return Logged("disconnect: peer 1, left room \"room\""); }));
  EXPECT_EQ(clients_.JournalOf(0).causes, std::vector{network::DisconnectCause::RequestedByClient});
}

// From its hand-over on, the old master no longer acts as master: a room object it would
// create before the switch comes back would exist only on itself.
TEST_P(RelaySession, AMasterThatHandsOverStopsActingAsMasterAtOnce) {
  for (int i = 0; i < 2; ++i) {
    AddClient();
    ASSERT_TRUE(clients_.Join(i)) << "client " << i;
  }
  auto& old = clients_.Client(0);
  ASSERT_TRUE(clients_.RunUntil([&] { return old.CurrentRoom()->playerCount == 2; }));  // it knows actor 2
  ASSERT_TRUE(old.SetMasterClient(2));
  EXPECT_FALSE(old.IsMasterClient());
  EXPECT_EQ(old.InstantiateRoomObject("Test/Ball", {}, Quat::Identity()), nullptr);
  ASSERT_TRUE(
      clients_.RunUntil([&] { return clients_.JournalOf(0).Has("master 2") && clients_.Client(1).IsMasterClient(); }));
  EXPECT_FALSE(old.IsMasterClient());
  EXPECT_NE(clients_.Client(1).InstantiateRoomObject("Test/Ball", {}, Quat::Identity()), nullptr);
}

TEST_P(RelaySession, AWrongApplicationIdIsRefusedWithCauseOther) {
  int good = AddClient();
  int bad = AddClient("another-app");
  ASSERT_TRUE(clients_.Client(good).ConnectUsingSettings());
  ASSERT_TRUE(clients_.Client(bad).ConnectUsingSettings());
  ASSERT_TRUE(clients_.RunUntil(
      [&] { return !clients_.JournalOf(bad).causes.empty() && clients_.JournalOf(good).Has("connected"); }));
  EXPECT_EQ(clients_.JournalOf(bad).causes, std::vector{network::DisconnectCause::Other});
  EXPECT_EQ(clients_.Client(bad).State(), network::ClientState::Disconnected);
  EXPECT_TRUE(Logged("invalid application id"));
  ASSERT_TRUE(clients_.RunUntil([&] { return server_.LinkCount() == 1; }));  // the refused link is closed
}

// Each host limits the links of one address; the relay limits them over all its hosts.
TEST_P(RelaySession, OneAddressHoldsNoMoreLinksThanItsLimitOverEveryHost) {
  network::EnetServer::Config config = Config();
  config.peersPerAddress = 2;
  network::EnetServer server(
      config, [] { return Seconds(); }, [](const std::string&) {});
  std::vector<std::unique_ptr<network::Transport>> links;
  for (int i = 0; i < 8; ++i) links.push_back(network::OpenEnetLink({"127.0.0.1", server.Port()}));
  size_t most = 0;
  for (double until = Seconds() + 1.5; Seconds() < until;) {
    server.Poll(2);
    for (auto& link : links) link->Receive();
    most = std::max(most, server.LinkCount());
  }
  EXPECT_EQ(most, 2u);
  EXPECT_EQ(server.LinkCount(), 2u);
}

// A relay of its own configuration, polled on a thread of its own while it lives.
class PolledServer {
 public:
  PolledServer(const network::EnetServer::Config& config, int pollMs)
      : server_(
            config, [] { return Seconds(); }, [](const std::string&) {}),
        poller_([this, pollMs] {
          while (!stop_) server_.Poll(pollMs);
        }) {}
  ~PolledServer() {
    stop_ = true;
    poller_.join();
  }
  uint16_t Port() const { return server_.Port(); }
  network::WireStats Sent() const { return server_.Sent(); }

 private:
  network::EnetServer server_;
  std::atomic<bool> stop_{false};
  std::thread poller_;  // last: it starts once the rest is made
};

// The sender and the receiver join one room, and the sender's ball is created on the
// receiver's side; `id` is the ball's view.
void JoinWithABall(HostilePeer& sender, HostilePeer& receiver, int& id, double joinSeconds = 3,
                   double createdSeconds = 3) {
  ASSERT_TRUE(sender.Join(kAppId, "room", joinSeconds));
  ASSERT_TRUE(receiver.Join(kAppId, "room", joinSeconds));
  id = sender.Actor() * network::wire::kIdsPerActor + 1;
  sender.Send(network::wire::Instantiate{id, false, "Test/Ball", {}, Quat::Identity(), 0, {}, 0});
  ASSERT_TRUE(receiver.WaitFor<network::wire::Created>(createdSeconds));
}

// Two updates of one object that the relay holds in one batch window, the later sent
// arriving first: the receiver gets the later sent, not the last to arrive.
TEST_P(RelaySession, OfUpdatesHeldTogetherTheOneSentLastLeaves) {
  network::EnetServer::Config config = Config();
  config.batchWindow = 0.5;  // wide enough that both are surely held together
  PolledServer server(config, 2);
  HostilePeer sender(server.Port()), receiver(server.Port());
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(JoinWithABall(sender, receiver, id));
  // Send times before the greeting: the relay leaves them as they are (it caps only those
  // ahead of its clock or far behind it).
  double greeted = 0;
  for (const auto& m : sender.received)
    if (auto w = std::get_if<network::wire::Welcome>(&m)) greeted = w->serverTime;
  sender.Send(network::wire::State{id, greeted - 0.1, {{2, 0, 0}, {}, {}}});
  sender.Send(network::wire::State{id, greeted - 0.2, {{1, 0, 0}, {}, {}}});
  receiver.PumpUntil([] { return false; }, 1.0);
  std::vector<network::wire::StateEvent> states;
  for (const auto& m : receiver.received)
    if (auto s = std::get_if<network::wire::StateEvent>(&m)) states.push_back(*s);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].state.first, (Vec3{2, 0, 0}));
}

// The service's least gap between polls is long here: what it holds for a peer still leaves
// when its window ends, not a whole gap later.
TEST_P(RelaySession, AHandOverFallingDueIsNotHeldBackByThePollGap) {
  network::EnetServer::Config config = Config();
  config.leastPollGap = 0.4;
  config.batchWindow = 0.02;
  PolledServer server(config, 50);
  HostilePeer sender(server.Port()), receiver(server.Port());
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(JoinWithABall(sender, receiver, id, 10, 5));
  // An update waits for the service's next poll (at most a gap), then for its window: about
  // half a gap on average. Held back a gap more, each would take more than a gap.
  constexpr int kUpdates = 6;
  double waited = 0;
  for (int i = 0; i < kUpdates; ++i) {
    size_t before = receiver.Count<network::wire::StateEvent>();
    double sent = Seconds();
    sender.Send(network::wire::State{id, 0, {{static_cast<float>(i), 0, 0}, {}, {}}});
    ASSERT_TRUE(receiver.PumpUntil([&] { return receiver.Count<network::wire::StateEvent>() > before; }, 3));
    waited += Seconds() - sent;
    sender.PumpUntil([] { return false; }, 0.13 * (i + 1));  // another phase of the gap
  }
  EXPECT_LT(waited / kUpdates, 0.35);
}

// A link that carries a stream costs the relay no datagrams beyond the stream's but its
// answers to the peers' own probes (one a second each): it sends no probes of its own.
TEST_P(RelaySession, AStreamingLinkCostsNoDatagramsButTheStreamAndTheAnswersToProbes) {
  PolledServer server(Config(), 2);
  HostilePeer sender(server.Port()), receiver(server.Port());
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(JoinWithABall(sender, receiver, id));
  receiver.received.clear();
  uint64_t before = server.Sent().datagrams;
  constexpr int kUpdates = 40;  // 4 s at 10 Hz
  for (int i = 0; i < kUpdates; ++i) {
    sender.Send(network::wire::State{id, Seconds(), {{static_cast<float>(i), 0, 0}, {}, {}}});
    for (auto until = Seconds() + 0.1; Seconds() < until;) {
      sender.Pump();
      receiver.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  uint64_t sent = server.Sent().datagrams - before;
  size_t carried = receiver.Count<network::wire::StateEvent>();
  EXPECT_GE(carried, static_cast<size_t>(kUpdates) - 2);
  // Two peers, each probing once a second: five answers each at most over the four seconds,
  // and one more each at most in the first seconds of a link.
  EXPECT_LE(sent, carried + 2 * 6) << carried << " updates carried";
}

INSTANTIATE_TEST_SUITE_P(NetworkThreads, RelaySession, ::testing::Values(1, 4));

}  // namespace
}  // namespace relay_test
