// A master and three clients in one process, over the in-process cloud.
#include <cmath>

#include "platform/net/stream_ticks.h"
#include "scenarios/network_fixture.h"

namespace scenario {
namespace {

using engine::Quat;
using engine::Vec3;
using network::Target;

// One value of each kind a creation can carry here, with a list nested inside the list. 1.5 and
// 2.25 are exact in binary, so the arrived data can be compared with ==.
const network::CreationData kData = {true, 7, 1.5f, 2.25, "name", Vec3{1, 2, 3}, engine::ValueList{1, "x"}};

class RoomScenario : public NetworkScenario {
 protected:
  void SetUp() override {
    // 50 ms one way, give or take 10 ms, without loss: delays and order matter in these tests,
    // missing datagrams do not.
    Build(4, {0.05, 0.01, 0});
    ASSERT_TRUE(h().JoinAll());
    h().RunFor(0.3);  // the last one's arrival reaches the others
  }
};

TEST_F(RoomScenario, MasterAndThreeClientsShareOneRoomAndOneClock) {
  for (int i = 0; i < 4; ++i) {
    auto& c = h().Client(i);
    EXPECT_EQ(c.CurrentRoom()->playerCount, 4);
    // Actor numbers start at 1 and follow the order of joining, so client i is actor i + 1. The
    // tests below rely on it: client 2 appears as sender 3.
    EXPECT_EQ(c.LocalActorNumber(), i + 1);
    EXPECT_EQ(c.IsMasterClient(), i == 0);
    EXPECT_EQ(c.MasterClient()->actorNumber, 1);
    EXPECT_EQ(c.PlayerListOthers().size(), 3u);
    EXPECT_EQ(c.CloudRegion(), "kr");
  }
  // Network time: equal on all clients within the one-way latency, and following the cloud.
  h().RunFor(1);
  // Checked in every one of 120 frames, so a clock that jumps and recovers in between is caught
  // too.
  for (int frame = 0; frame < 120; ++frame) {
    h().Step();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(h().Client(i).Time(), h().Client(0).Time(), 0.05) << "client " << i;
      EXPECT_NEAR(h().Client(i).Time(), h().Cloud().Now(), 0.05);
    }
  }
  EXPECT_GE(h().Client(2).PingMs(), 100);  // two latencies plus the frames the probe waits
  EXPECT_LE(h().Client(2).PingMs(), 150);
}

TEST_F(RoomScenario, PlayerAndRoomOwnedCreationsReachEveryoneWithTheirData) {
  // Created by client 1, hence owner actor 2 below; the shared one comes from the master and
  // belongs to the room.
  int own = ViewIdOf(h().Client(1).Instantiate("Test/Thing", {1, 0, 0}, Quat::Identity(), 0, kData));
  int shared = ViewIdOf(h().Client(0).InstantiateRoomObject("Test/Thing", {2, 0, 0}, Quat::Identity(), 0, {42}));
  ASSERT_NE(own, 0);
  ASSERT_NE(shared, 0);
  h().RunFor(0.5);
  for (int i = 0; i < 4; ++i) {
    Thing* a = ThingIn(h(), i, own);
    Thing* b = ThingIn(h(), i, shared);
    ASSERT_TRUE(a && b) << "client " << i;
    EXPECT_EQ(a->dataAtAwake, kData);  // readable at Awake
    EXPECT_EQ(a->viewIdAtAwake, own);
    EXPECT_EQ(b->dataAtAwake, network::CreationData{42});
    EXPECT_EQ(a->View().OwnerActor(), 2);
    EXPECT_TRUE(b->View().IsRoomObject());
    EXPECT_EQ(b->View().CreatorActor(), 1);
    // A player's object is "mine" only for its creator, a room object only for the current master,
    // here client 0.
    EXPECT_EQ(a->View().IsMine(), i == 1);
    EXPECT_EQ(b->View().IsMine(), i == 0);
    EXPECT_EQ(a->gameObject().Position(), (Vec3{1, 0, 0}));
  }
}

TEST_F(RoomScenario, ACallToAllRunsOnTheSenderInlineAndLaterOnTheOthers) {
  int id = ViewIdOf(h().Client(0).InstantiateRoomObject("Test/Thing", {}, Quat::Identity()));
  h().RunFor(0.3);
  Thing* senderThing = ThingIn(h(), 2, id);
  // Sent by client 2 on an object of the master: a call does not need ownership.
  ASSERT_TRUE(senderThing->View().Rpc("Hit", Target::All, {5}));
  ASSERT_EQ(senderThing->hits.size(), 1u);  // before the sending code goes on
  EXPECT_EQ(senderThing->hits[0], std::make_pair(3, 5));
  // No world has been stepped since the call, so nothing can have arrived at another client.
  EXPECT_TRUE(ThingIn(h(), 1, id)->hits.empty());

  ASSERT_TRUE(senderThing->View().Rpc("Hit", Target::Others, {6}));
  h().RunFor(0.3);
  EXPECT_EQ(senderThing->hits.size(), 1u);  // "others" skips the sender
  for (int i : {0, 1, 3}) {
    Thing* t = ThingIn(h(), i, id);
    ASSERT_EQ(t->hits.size(), 2u);
    EXPECT_EQ(t->hits[0], std::make_pair(3, 5));  // the sender's actor number
    EXPECT_EQ(t->hits[1], std::make_pair(3, 6));
    // The time travels with the call: the receiver sees when it was sent, the same stamp the
    // sender saw, not when it arrived.
    EXPECT_NEAR(t->hitSentAt[0], senderThing->hitSentAt[0], 1e-9);
  }
}

TEST_F(RoomScenario, LateJoinerGetsLiveCreationsInOrderBeforeLaterCalls) {
  // Creations from different clients: one after the other, so the room's order is known.
  int c = ViewIdOf(h().Client(2).Instantiate("Test/Thing", {}, Quat::Identity(), 0, {3}));
  h().RunFor(0.2);
  int b = ViewIdOf(h().Client(1).Instantiate("Test/Thing", {}, Quat::Identity(), 0, {2}));
  h().RunFor(0.2);
  int a = ViewIdOf(h().Client(0).InstantiateRoomObject("Test/Thing", {}, Quat::Identity(), 0, {1}));
  h().RunFor(0.3);
  // Destroyed before the newcomer joins, so it must not see this object at all.
  ASSERT_TRUE(h().Client(1).Destroy(*h().Client(1).FindView(b)));
  h().RunFor(0.3);

  int late = h().AddClient();
  ASSERT_TRUE(h().Connect(late));
  // Had this opened a second room, the master would never see "entered 5" and the wait below would
  // fail.
  ASSERT_TRUE(h().Client(late).JoinOrCreateRoom("room", {20, true}));
  // The master calls as soon as it learns of the newcomer.
  ASSERT_TRUE(h().RunUntil([&] { return Journal::Of(h().World(0)).Has("entered 5"); }));
  // Sent without waiting for the newcomer to finish loading: if the call overtook the creation of
  // `a`, it would find no object there.
  ThingIn(h(), 0, a)->View().Rpc("Hit", Target::Others, {9});
  ASSERT_TRUE(h().RunUntil([&] { return Journal::Of(h().World(late)).Has("hit 9"); }));

  std::vector<std::string> expected = {"connected", "joined", "created Test/Thing " + std::to_string(c),
                                       "created Test/Thing " + std::to_string(a), "hit 9"};
  // Comparing the whole journal also rules out extras, such as a creation of the destroyed `b`,
  // and fixes the order `c` before `a` in which the room got them.
  EXPECT_EQ(Journal::Of(h().World(late)).lines, expected);
  EXPECT_EQ(ThingIn(h(), late, c)->dataAtAwake, network::CreationData{3});
}

TEST_F(RoomScenario, MasterLeavingHandsRoomObjectsToTheNextMasterAndRemovesItsOwn) {
  // Three kinds of ownership, each with its own outcome: the room's object passes on, the leaver's
  // own goes away, and another player's is untouched.
  int room = ViewIdOf(h().Client(0).InstantiateRoomObject("Test/Thing", {}, Quat::Identity()));
  int mastersOwn = ViewIdOf(h().Client(0).Instantiate("Test/Thing", {}, Quat::Identity()));
  int othersOwn = ViewIdOf(h().Client(3).Instantiate("Test/Thing", {}, Quat::Identity()));
  h().RunFor(0.3);
  h().Client(0).Disconnect();
  h().RunFor(0.5);

  // Starts at 1, as client 0 has left the room.
  for (int i = 1; i < 4; ++i) {
    auto& c = h().Client(i);
    EXPECT_EQ(c.IsMasterClient(), i == 1) << "client " << i;
    EXPECT_EQ(c.MasterClient()->actorNumber, 2);
    EXPECT_EQ(c.CurrentRoom()->playerCount, 3);
    ASSERT_NE(ThingIn(h(), i, room), nullptr);
    // No test code hands the object over: the right to it moves with the master role.
    EXPECT_EQ(ThingIn(h(), i, room)->View().IsMine(), i == 1);
    EXPECT_EQ(c.FindView(mastersOwn), nullptr);
    EXPECT_NE(c.FindView(othersOwn), nullptr);
    EXPECT_TRUE(Journal::Of(h().World(i)).Has("left 1"));
    EXPECT_TRUE(Journal::Of(h().World(i)).Has("master 2"));
  }
  // The new master may now destroy the room object; the old master's rights are gone with it.
  EXPECT_TRUE(h().Client(1).Destroy(*h().Client(1).FindView(room)));
  h().RunFor(0.3);
  // Seen from client 3, which shows that the new master's Destroy was carried out for the others
  // and not just locally.
  EXPECT_EQ(h().Client(3).FindView(room), nullptr);
}

TEST_F(RoomScenario, MasterHandOverOnlyByTheMaster) {
  // The argument is an actor number, not a client index: 3 is client 2, which tries to promote
  // itself here and is then promoted by the master.
  EXPECT_FALSE(h().Client(2).SetMasterClient(3));
  ASSERT_TRUE(h().Client(0).SetMasterClient(3));
  h().RunFor(0.3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h().Client(i).MasterClient()->actorNumber, 3);
  EXPECT_TRUE(h().Client(2).IsMasterClient());
}

TEST_F(RoomScenario, TheServiceRefusesWhatOnlyAnOwnerOrTheMasterMayDo) {
  int mine = ViewIdOf(h().Client(1).Instantiate("Test/Thing", {}, Quat::Identity()));
  h().RunFor(0.3);
  // Client 2 is neither the master nor the owner of `mine`, so both requests are refused right
  // away, with null and with false.
  EXPECT_EQ(h().Client(2).InstantiateRoomObject("Test/Thing", {}, Quat::Identity()), nullptr);
  EXPECT_FALSE(h().Client(2).Destroy(*h().Client(2).FindView(mine)));
  h().RunFor(0.3);
  // Checked after a wait and on every client, so a refused Destroy that still went out to the
  // others would be noticed.
  for (int i = 0; i < 4; ++i) EXPECT_NE(h().Client(i).FindView(mine), nullptr);
}

TEST_F(RoomScenario, StateStreamArrivesAtAboutTenUpdatesASecondInOrder) {
  int id = ViewIdOf(h().Client(1).Instantiate("Test/Thing", {4, 5, 6}, Quat::Identity()));
  h().RunFor(0.5);
  Thing* receiver = ThingIn(h(), 0, id);
  // Counting starts only after the first half second, which keeps the creation's travel time out
  // of the rate.
  size_t before = receiver->read.size();
  h().RunFor(3.0);
  double perSecond = (receiver->read.size() - before) / 3.0;
  // About 30 updates in 3 s; 27 to 33 are accepted.
  EXPECT_NEAR(perSecond, 10, 1);
  EXPECT_EQ(ThingIn(h(), 1, id)->read.size(), 0u);  // the owner writes, never reads
  const network::ObjectState& last = receiver->read.back();
  EXPECT_EQ(last.second, (Vec3{4, 5, 6}));
  // Index 1 is the second parameter that WriteState adds, the bool; the first one changes with
  // each update.
  EXPECT_EQ(last.animator.at(1), (network::AnimatorParameter{1, true}));
  // Strictly increasing, so a state delivered twice fails as well as one delivered out of order.
  for (size_t k = 1; k < receiver->readSentAt.size(); ++k)
    EXPECT_GT(receiver->readSentAt[k], receiver->readSentAt[k - 1]);
  // Its age: two one-way hops through the room, plus at most one interval and a frame or two.
  double age = h().Client(0).Time() - receiver->readSentAt.back();
  EXPECT_GE(age, 0.09);
  // Two hops of 50 ms and an interval of 100 ms make 200 ms; the rest is for jitter and frames.
  EXPECT_LE(age, 0.25);
}

// Online, a room's members stream on the room's ticks of the service's clock, whenever each
// joined: the relay then carries a room's tick to each member in one datagram.
TEST(RoomStreamTicks, MembersOfARoomStreamTogetherOnTicksTheRoomsNameSets) {
  constexpr double kInterval = 0.1;
  const std::vector<std::string> rooms = {"arena", "lobby"};
  double arena = network::StreamPhase(rooms[0], kInterval), lobby = network::StreamPhase(rooms[1], kInterval);
  // std::remainder measures the distance around the interval, not along it: phases 0.01 and 0.09
  // are 0.08 apart as numbers, but their ticks are only 0.02 apart. Without a clear gap the test
  // could not tell the two rooms' ticks from each other.
  ASSERT_GT(std::abs(std::remainder(arena - lobby, kInterval)), 0.03);  // names whose ticks differ
  Harness::Options options;
  options.link = {0.05, 0.01, 0};
  Harness h(options);
  h.OnEveryWorld(RegisterTestObjects);
  // Joins half an interval apart; each member creates a thing the other reads.
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) {
    // i / 2 puts clients 0 and 1 into "arena" and clients 2 and 3 into "lobby".
    ASSERT_TRUE(h.Join(i, rooms[static_cast<size_t>(i / 2)]));
    ids.push_back(ViewIdOf(h.Client(i).Instantiate("Test/Thing", {}, Quat::Identity())));
    // Partners join out of step on purpose: streams timed from each client's own join would miss
    // the common tick by about half an interval.
    h.RunFor(kInterval / 2);
  }
  h.RunFor(1);  // the clocks settle
  std::vector<size_t> before;
  // i ^ 1 is the other member of the same room (0 and 1, 2 and 3), so the copy read is the
  // partner's and never the owner's, which receives no states.
  for (int i = 0; i < 4; ++i) before.push_back(ThingIn(h, i ^ 1, ids[static_cast<size_t>(i)])->read.size());
  h.RunFor(3);
  for (int i = 0; i < 4; ++i) {
    Thing* read = ThingIn(h, i ^ 1, ids[static_cast<size_t>(i)]);
    size_t first = before[static_cast<size_t>(i)];
    // 3 s at 0.1 s each gives 30 updates, one more or less for where the window begins.
    EXPECT_NEAR(static_cast<double>(read->read.size() - first), 3 / kInterval, 1) << "client " << i;
    double phase = i < 2 ? arena : lobby;
    // Sent within a frame of the tick, give or take the clock's error of about a frame.
    for (size_t k = first; k < read->readSentAt.size(); ++k) {
      // Signed distance to the nearest tick, between -0.05 and 0.05: a state sent 0.39 s after the
      // phase gives -0.01, slightly early for the fourth tick. A plain fmod would give 0.09 and
      // make it look late.
      double late = std::remainder(read->readSentAt[k] - phase, kInterval);
      EXPECT_GT(late, -0.02) << "client " << i << " sent at " << read->readSentAt[k];
      EXPECT_LT(late, 0.035) << "client " << i << " sent at " << read->readSentAt[k];
    }
  }
}

TEST_F(RoomScenario, HeldDispatchKeepsMessagesInOrderUntilReleased) {
  int id = ViewIdOf(h().Client(0).InstantiateRoomObject("Test/Thing", {}, Quat::Identity()));
  h().RunFor(0.3);
  // Holds back client 1 only; the master goes on sending as usual.
  h().Client(1).SetDispatchIncoming(false);
  auto& journal = Journal::Of(h().World(1));
  size_t mark = journal.lines.size();
  for (int v = 1; v <= 3; ++v) ThingIn(h(), 0, id)->View().Rpc("Hit", Target::Others, {v});
  // A creation between calls 3 and 4: calls and creations must share one queue, or call 4 could
  // run ahead of it.
  int second = ViewIdOf(h().Client(0).InstantiateRoomObject("Test/Thing", {}, Quat::Identity()));
  ThingIn(h(), 0, id)->View().Rpc("Hit", Target::Others, {4});
  h().RunFor(1.0);
  EXPECT_EQ(journal.lines.size(), mark);                          // nothing dispatched while held
  EXPECT_NEAR(h().Client(1).Time(), h().Client(0).Time(), 0.05);  // the clock goes on

  h().Client(1).SetDispatchIncoming(true);
  // A single step has to deliver the whole backlog, since the journal is read right after it.
  h().Step();
  std::vector<std::string> after(journal.lines.begin() + mark, journal.lines.end());
  std::vector<std::string> expected = {"hit 1", "hit 2", "hit 3", "created Test/Thing " + std::to_string(second),
                                       "hit 4"};
  EXPECT_EQ(after, expected);
}

TEST_F(RoomScenario, MissingPrefabOnAReceiverIsLoggedNotFatal) {
  std::vector<std::string> errors;
  h().World(2).SetLogSink([&](engine::LogLevel level, const std::string& line) {
    // Warnings count as well as errors; only plain information is left out.
    if (level != engine::LogLevel::Info) errors.push_back(line);
  });
  {
    engine::World::Scope scope(h().World(0));
    // Registered in the master's world alone, so the creation works there and fails on each
    // receiver.
    h().World(0).RegisterPrefab("Test/OnlyHere",
                                [](engine::GameObject& root) { root.AddComponent<network::NetworkView>(); });
  }
  engine::GameObject* o = h().Client(0).InstantiateRoomObject("Test/OnlyHere", {}, Quat::Identity());
  ASSERT_NE(o, nullptr);
  // A second message about an object that client 2 could not create; it must not throw the client
  // out either. This may add log lines of its own, so only the first is checked for its text.
  o->GetComponent<network::NetworkView>()->Rpc("Hit", Target::Others, {1});
  h().RunFor(0.3);
  ASSERT_GE(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no prefab at Test/OnlyHere"), std::string::npos);
  EXPECT_TRUE(h().Client(2).InRoom());
}

}  // namespace
}  // namespace scenario
