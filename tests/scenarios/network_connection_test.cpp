// Connection life: every disconnect cause, reconnecting, and the offline backend.
#include "scenarios/network_fixture.h"

namespace scenario {
namespace {

using engine::Quat;
using network::DisconnectCause;

// One way to lose the connection. `provoke` runs when client 0 is in a room and client 1 has had
// 0.3 s to connect; `expected` is the single cause that must then be reported.
struct CauseCase {
  const char* name;
  DisconnectCause expected;
  int maxUsers;
  std::string clientAppId;
  std::function<void(Harness&)> provoke;
};

class DisconnectCauses : public ::testing::TestWithParam<CauseCase> {};

TEST_P(DisconnectCauses, AreReportedByKind) {
  const CauseCase& c = GetParam();
  Harness::Options options;
  options.clients = 2;
  options.cloud.appId = "app";
  options.cloud.maxUsers = c.maxUsers;
  options.appId = c.clientAppId;
  Harness h(options);
  h.OnEveryWorld(RegisterTestObjects);
  // Client 0 is in before client 1 connects, so with maxUsers 1 it holds the only place and client
  // 1 is the one turned away.
  ASSERT_TRUE(h.Join(0));
  h.Client(1).ConnectUsingSettings();  // the second user, for the user limit
  h.RunFor(0.3);
  c.provoke(h);
  // A fixed wait instead of RunUntil: it leaves room for the slow time-outs and also lets a
  // second, unwanted report show up in the count below.
  h.RunFor(20);
  // The user limit hits client 1; in the other cases, with maxUsers 0, client 0 loses its
  // connection.
  auto& causes = Journal::Of(h.World(c.maxUsers ? 1 : 0)).causes;
  ASSERT_EQ(causes.size(), 1u) << c.name;
  EXPECT_EQ(causes[0], c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Network, DisconnectCauses,
                         ::testing::Values(CauseCase{"requested", DisconnectCause::RequestedByClient, 0, "app",
                                                     [](Harness& h) { h.Client(0).Disconnect(); }},
                                           CauseCase{"exception", DisconnectCause::Exception, 0, "app",
                                                     [](Harness& h) { h.Cloud().BreakLink("client0"); }},
                                           CauseCase{"client time-out", DisconnectCause::ClientTimeout, 0, "app",
                                                     [](Harness& h) { h.Cloud().SetSilent("client0", true); }},
                                           CauseCase{"server time-out", DisconnectCause::ServerTimeout, 0, "app",
                                                     [](Harness& h) {
                                                       // Paused past its keep-alive: the service stops hearing it.
                                                       h.Client(0).SetKeepAliveInBackground(2);
                                                       // The pause lasts 15 s but the keep-alive only 2 s,
                                                       // so the client is silent for about 13 s.
                                                       h.Client(0).SetApplicationPaused(true);
                                                       h.RunFor(15);
                                                       // Active again before the 20 s wait of the test
                                                       // body, in which the cause must reach its journal.
                                                       h.Client(0).SetApplicationPaused(false);
                                                     }},
                                           CauseCase{"user limit", DisconnectCause::MaxUsersReached, 1, "app",
                                                     [](Harness&) {}}),
                         [](const auto& test) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "client time-out" becomes "client_time_out". The cast
                           // matters because isalnum is undefined for negative char values.
                           std::string n = test.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(NetworkConnection, BadApplicationIdOrUnknownRegionIsCauseOther) {
  Harness::Options options;
  options.clients = 2;
  options.cloud.appId = "app";
  // Both clients start with the wrong id. Client 1 gets the right one back below, so that its
  // unknown region is the only thing left to fail.
  options.appId = "wrong";
  Harness h(options);
  h.OnEveryWorld(RegisterTestObjects);
  h.Client(0).ConnectUsingSettings();
  h.Client(1).Settings().appId = "app";
  h.Client(1).Settings().fixedRegion = "xx";
  h.Client(1).ConnectUsingSettings();
  h.RunFor(1);
  for (int i = 0; i < 2; ++i) {
    // Comparing the whole vector also checks that the failure is reported once, not once per
    // attempt.
    EXPECT_EQ(Journal::Of(h.World(i)).causes, std::vector<DisconnectCause>{DisconnectCause::Other}) << i;
    EXPECT_FALSE(h.Client(i).IsConnected());
  }
}

// The lost room is joined again by the reconnect, without a new matchmaking.
TEST(NetworkConnection, ReconnectAfterAClientTimeOutRejoinsTheRoomInTheSameRegion) {
  Harness h;
  h.OnEveryWorld(RegisterTestObjects);
  h.Client(0).Settings().fixedRegion = "eu";
  ASSERT_TRUE(h.Join(0));
  const std::string room = h.Client(0).CurrentRoom()->name;
  // Silence instead of a broken link: the client has to notice by itself that nothing arrives,
  // which gives ClientTimeout and not Exception.
  h.Cloud().SetSilent("client0", true);
  h.RunFor(12);
  ASSERT_EQ(Journal::Of(h.World(0)).causes.back(), DisconnectCause::ClientTimeout);
  // The client must be heard again before Reconnect, or the new attempt would meet the same
  // silence.
  h.Cloud().SetSilent("client0", false);
  h.Client(0).Settings().fixedRegion = "jp";  // a reconnect uses the last server, not the settings
  ASSERT_TRUE(h.Client(0).Reconnect());
  ASSERT_TRUE(h.RunUntil([&] { return h.Client(0).InRoom(); }));
  // "eu" although the settings now say "jp": this tells a reconnect from a fresh connect, which
  // would follow the settings.
  EXPECT_EQ(h.Client(0).CloudRegion(), "eu");
  EXPECT_EQ(h.Client(0).CurrentRoom()->name, room);
}

TEST(NetworkMatchmaking, RandomJoinFailsWithoutRoomsThenFindsAVisibleOne) {
  Harness h;
  h.OnEveryWorld(RegisterTestObjects);
  ASSERT_TRUE(h.Connect(0));
  // Nobody has created a room yet, so the random join has nothing to find.
  h.Client(0).JoinRandomRoom();
  h.RunFor(0.3);
  EXPECT_TRUE(Journal::Of(h.World(0)).Has("random failed"));
  ASSERT_TRUE(h.Client(0).CreateRoom("", {20, true}));  // the service names it
  ASSERT_TRUE(h.RunUntil([&] { return h.Client(0).InRoom(); }));
  // The name is chosen by the service, so only its length can be checked.
  EXPECT_EQ(h.Client(0).CurrentRoom()->name.size(), 36u);

  ASSERT_TRUE(h.Connect(1));
  h.Client(1).JoinRandomRoom(network::MatchmakingMode::SerialMatching);
  ASSERT_TRUE(h.RunUntil([&] { return h.Client(1).InRoom(); }));
  // There is one room in the cloud, so joining any other would mean that a new one was made.
  EXPECT_EQ(h.Client(1).CurrentRoom()->name, h.Client(0).CurrentRoom()->name);

  // Hiding the room only affects matchmaking: client 1 stays in it and sees the changed property,
  // while client 2 can no longer find it.
  h.Client(0).SetRoomVisible(false);
  h.RunFor(0.3);
  EXPECT_FALSE(h.Client(1).CurrentRoom()->isVisible);
  ASSERT_TRUE(h.Connect(2));
  h.Client(2).JoinRandomRoom();
  h.RunFor(0.3);
  EXPECT_TRUE(Journal::Of(h.World(2)).Has("random failed"));  // a hidden room is not found
}

// One world with a client service and no harness or cloud, so whatever happens here has to come
// from the offline backend. The tests step the world themselves.
class OfflineMode : public ::testing::Test {
 protected:
  void SetUp() override {
    client = &world.AddService<network::Client>(world);
    // Test objects are created directly and not from a world step, so this world is made current
    // first.
    engine::World::Scope scope(world);
    RegisterTestObjects(world);
  }
  Journal& journal() { return Journal::Of(world); }
  engine::World world{"offline"};
  // Not owned here: the service was added to the world, and this only points to it.
  network::Client* client = nullptr;
};

TEST_F(OfflineMode, ReportsConnectedOnTheNextDispatchAndARandomJoinEntersALocalRoom) {
  world.Step(engine::World::kHeadlessFrame);
  client->SetOfflineMode(true);
  EXPECT_TRUE(client->IsConnected());
  EXPECT_TRUE(journal().lines.empty());  // not inside the switch
  world.Step(engine::World::kHeadlessFrame);
  // The second step shows that the event is not repeated: the journal must still hold exactly one
  // "connected".
  world.Step(engine::World::kHeadlessFrame);
  ASSERT_EQ(journal().lines, std::vector<std::string>{"connected"});

  ASSERT_TRUE(client->JoinRandomRoom());
  world.RunFor(0.1);
  ASSERT_TRUE(client->InRoom());
  // Alone in its local room, the client is the master and has the first actor number, so code
  // written for a master also runs offline.
  EXPECT_TRUE(client->IsMasterClient());
  EXPECT_EQ(client->LocalActorNumber(), 1);
  EXPECT_EQ(client->CloudRegion(), "");
  // Without a service clock to follow, network time is the world's own real time, to the last
  // digit.
  EXPECT_DOUBLE_EQ(client->Time(), world.RealTime());
}

TEST_F(OfflineMode, CreationsCallsAndDestroyWorkLocally) {
  client->SetOfflineMode(true);
  world.RunFor(0.1);
  client->JoinRandomRoom();
  world.RunFor(0.1);
  engine::GameObject* o = client->InstantiateRoomObject("Test/Thing", {}, Quat::Identity(), 0, {"data"});
  ASSERT_NE(o, nullptr);
  Thing* t = o->GetComponent<Thing>();
  EXPECT_EQ(t->dataAtAwake, network::CreationData{"data"});
  EXPECT_TRUE(t->View().IsMine());
  ASSERT_TRUE(t->View().Rpc("Hit", network::Target::All, {3}));
  // Checked without a step in between, so the call ran inside Rpc. The pair is sender 1, the local
  // actor, and value 3.
  EXPECT_EQ(t->hits, (std::vector<std::pair<int, int>>{{1, 3}}));
  // Taken before Destroy, as `o` and `t` must not be used after it. The id is saved for the same
  // reason: it can no longer be read from the view then.
  engine::Ref<engine::GameObject> ref(o);
  int id = t->View().ViewId();
  ASSERT_TRUE(client->Destroy(o));
  world.RunFor(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(client->FindView(id), nullptr);

  client->Disconnect();
  world.RunFor(0.1);
  EXPECT_EQ(journal().causes, std::vector<DisconnectCause>{DisconnectCause::RequestedByClient});
  // Disconnecting also ends offline mode, so a later connect would need it switched on again to
  // stay local.
  EXPECT_FALSE(client->OfflineMode());
}

// Half an hour of simulated time on a link that loses a tenth of its datagrams and delays
// each by 150 ms one way: nobody is dropped, the state stream keeps its 10 updates a second
// less what the two links on its way lose, and a call made at the end still arrives.
TEST_F(NetworkScenario, ALinkUnderLossAndDelayHoldsForHalfAnHour) {
  constexpr double kSeconds = 30 * 60, kLoss = 0.10, kRate = 10;
  Build(2, {0.150, 0, kLoss});
  ASSERT_TRUE(h().JoinAll());
  int id = ViewIdOf(h().Client(0).Instantiate("Test/Thing", {}, Quat::Identity()));
  // The remote copy must exist before the count starts; ThingIn returns null until then and the
  // next line dereferences it.
  ASSERT_TRUE(h().RunUntil([&] { return ThingIn(h(), 1, id) != nullptr; }));
  size_t before = ThingIn(h(), 1, id)->read.size();
  h().RunFor(kSeconds);
  // Any entry at all fails the test, even if the client had found its way back afterwards.
  for (int w = 0; w < 2; ++w) EXPECT_TRUE(Journal::Of(h().World(w)).causes.empty()) << "client " << w << " was dropped";
  ASSERT_NE(ThingIn(h(), 1, id), nullptr);
  // Each update crosses two links, to the service and from it.
  double expected = kSeconds * kRate * (1 - kLoss) * (1 - kLoss);
  double arrived = static_cast<double>(ThingIn(h(), 1, id)->read.size() - before);
  // 1800 s * 10 * 0.9 * 0.9 = 14580 updates, and 3 % allows about 437 more or fewer.
  EXPECT_NEAR(arrived, expected, expected * 0.03);
  // Sent against the direction of the stream, from client 1 to the owner. The test waits for a
  // condition instead of a fixed time, since a lost datagram can delay the call.
  ASSERT_TRUE(ThingIn(h(), 1, id)->View().Rpc("Hit", network::Target::Others, {5}));
  EXPECT_TRUE(h().RunUntil([&] { return !ThingIn(h(), 0, id)->hits.empty(); }));
}

}  // namespace
}  // namespace scenario
