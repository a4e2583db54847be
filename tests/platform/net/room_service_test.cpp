// The room logic behind any host: trust rules against a hostile peer that sends whatever it
// likes, matchmaking, and departures.
#include "platform/net/room_service.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/net/codec.h"
#include "support/wire_sizes.h"

namespace network {
namespace {

using engine::Quat;

// A host that keeps what the service sends to each peer, decoded.
class RecordingHost : public RoomService::Host {
 public:
  void Send(PeerId peer, std::string bytes, Delivery) override {
    auto d = wire::Decode(bytes);
    ASSERT_TRUE(d) << d.error;  // the service only ever sends well-formed messages
    inbox[peer].push_back(*d.message);
  }
  void Close(PeerId peer) override { closed.push_back(peer); }
  std::map<PeerId, std::vector<wire::Message>> inbox;
  std::vector<PeerId> closed;

  template <class T>
  std::vector<T> Received(PeerId peer) const {
    std::vector<T> out;
    if (auto it = inbox.find(peer); it != inbox.end())
      for (auto& m : it->second)
        if (auto p = std::get_if<T>(&m)) out.push_back(*p);
    return out;
  }
};

class RoomServiceTest : public ::testing::Test {
 protected:
  void Send(PeerId peer, const wire::Message& m) { service.OnReceive(peer, *wire::Encode(m), now); }
  // Peers 1..n greet and join the room "r" in order: peer k is actor k, peer 1 the master.
  void Fill(int n) {
    for (int p = 1; p <= n; ++p) {
      service.OnConnect(p, now);
      Send(p, wire::Hello{"app", "1", "p" + std::to_string(p)});
      Send(p, wire::JoinOrCreate{"r", {20, true}});
    }
  }
  RecordingHost host;
  static RoomService::Config Config() {
    RoomService::Config c;
    c.appId = "app";
    c.region = "kr";
    return c;
  }
  RoomService service{Config(), host};
  double now = 1;
};

TEST_F(RoomServiceTest, RefusesWhatTheSenderHasNoRightTo) {
  Fill(3);
  Send(2, wire::Instantiate{200001, false, "Player/Player", {}, Quat::Identity(), 0, {}, 0});
  Send(1, wire::Instantiate{100001, true, "Public/GameWait", {}, Quat::Identity(), 0, {}, 0});
  const std::vector<wire::Created> before = service.FindRoom("1", "r")->Creations();
  ASSERT_EQ(before.size(), 2u);

  struct Case {
    const char* what;
    wire::Message message;
  } cases[] = {
      {"room-owned creation by a non-master",
       wire::Instantiate{300001, true, "Public/GameEnd", {}, Quat::Identity(), 0, {}, 0}},
      {"creation with another actor's id",
       wire::Instantiate{200002, false, "Player/Player", {}, Quat::Identity(), 0, {}, 0}},
      {"creation reusing a live id", wire::Instantiate{200001, false, "X", {}, Quat::Identity(), 0, {}, 0}},
      {"destroy of another player's object", wire::Destroy{200001}},
      {"destroy of a room object by a non-master", wire::Destroy{100001}},
      {"state of another player's object", wire::State{200001, 0, {}}},
      {"master hand-over by a non-master", wire::SetMaster{3}},
      {"hiding the room by a non-master", wire::SetRoomVisible{false}},
      {"a service message from a client", wire::Destroyed{200001}},
  };
  for (const auto& c : cases) {
    host.inbox.clear();
    int refusals = service.Refusals();
    Send(3, c.message);
    EXPECT_EQ(service.Refusals(), refusals + 1) << c.what;
    EXPECT_TRUE(host.inbox.empty()) << c.what << ": something was relayed";
  }
  EXPECT_EQ(service.FindRoom("1", "r")->Creations(), before);
  EXPECT_EQ(service.FindRoom("1", "r")->Master(), 1);
  EXPECT_TRUE(service.FindRoom("1", "r")->Visible());
}

TEST_F(RoomServiceTest, StampsTheSenderAndCapsItsClock) {
  Fill(2);
  Send(1, wire::Instantiate{100001, true, "Map/MapElement", {}, Quat::Identity(), 0, {"layout"}, 0});
  Send(2, wire::Rpc{100001, "getItemDelete", {engine::Vec3{1, 2, 3}}, 1e9});
  auto calls = host.Received<wire::RpcEvent>(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sender, 2);
  EXPECT_EQ(calls[0].sentAt, now);  // a send time ahead of the service is not believed
  EXPECT_TRUE(host.Received<wire::RpcEvent>(2).empty());
  // Nor one far behind it: it is pulled to the edge of the window.
  now = 100;
  Send(2, wire::Rpc{100001, "getItemDelete", {}, -1e300});
  Send(2, wire::State{100001, -1e9, {}});
  Send(1, wire::State{100001, 99.5, {}});
  EXPECT_EQ(host.Received<wire::RpcEvent>(1).back().sentAt, now - RoomLimits{}.sendTimeWindow);
  ASSERT_EQ(host.Received<wire::StateEvent>(2).size(), 1u);
  EXPECT_EQ(host.Received<wire::StateEvent>(2)[0].sentAt, 99.5);
}

// One row per client message at its size limit: each is relayed, and its relayed form is
// delivered; one byte more is refused by the sender's own encoder (see the codec tests).
TEST_F(RoomServiceTest, MessagesAtTheSizeLimitAreRelayed) {
  Fill(2);
  Send(1, wire::Instantiate{100001, true, "Map/MapElement", {}, Quat::Identity(), 0, {}, 0});
  wire::State largestState{100001, 0, {}};
  for (size_t i = 0; i < wire::kMaxAnimatorParameters; ++i)
    largestState.state.animator.push_back({static_cast<int>(i), 1.5f});
  const std::string longName(wire::kMaxNameBytes, 'n');
  struct Row {
    const char* what;
    wire::Message message;
    PeerId from;
    size_t expectedAtPeer2;  // messages that reach peer 2
  } rows[] = {
      {"Instantiate", test_support::InstantiateOfSize(wire::kMaxInstantiateBytes, 100002), 1, 1},
      {"Rpc", test_support::RpcOfSize(wire::kMaxClientMessageBytes), 1, 1},
      {"State", largestState, 1, 1},
      {"SetMaster", wire::SetMaster{2}, 1, 1},
  };
  for (const auto& row : rows) {
    auto bytes = wire::Encode(row.message);
    ASSERT_TRUE(bytes) << row.what;
    host.inbox.clear();
    service.OnReceive(row.from, *bytes, now);
    EXPECT_EQ(host.inbox[2].size(), row.expectedAtPeer2) << row.what;  // RecordingHost decodes each
  }
  // The names of the greeting and of a room at their limit.
  service.OnConnect(9, now);
  Send(9, wire::Hello{"app", longName, longName});
  Send(9, wire::JoinOrCreate{longName, {}});
  EXPECT_EQ(host.Received<wire::Joined>(9).at(0).roomName, longName);
}

// What one actor and one room may hold for late joiners is bounded.
TEST(RoomLimitsTest, CreationsArePerActorPerRoomAndInBytes) {
  RecordingHost host;
  RoomService::Config config;
  config.room = {3, 5, 40 * 1024, 5};
  RoomService service(config, host);
  auto send = [&](PeerId p, const wire::Message& m) { service.OnReceive(p, *wire::Encode(m), 1); };
  for (PeerId p : {1, 2}) {
    service.OnConnect(p, 1);
    send(p, wire::Hello{"", "1", ""});
    send(p, wire::JoinOrCreate{"r", {}});
  }
  auto own = [](int actor, int n) {
    return wire::Instantiate{actor * wire::kIdsPerActor + n, false, "P", {}, Quat::Identity(), 0, {}, 0};
  };
  for (int n = 1; n <= 4; ++n) send(2, own(2, n));
  EXPECT_EQ(service.FindRoom("1", "r")->Creations().size(), 3u);  // per actor
  for (int n = 1; n <= 3; ++n) send(1, wire::Instantiate{100000 + n, true, "R", {}, Quat::Identity(), 0, {}, 0});
  EXPECT_EQ(service.FindRoom("1", "r")->Creations().size(), 5u);  // per room
  send(2, wire::Destroy{200001});
  send(2, wire::Destroy{200002});
  send(2, wire::Destroy{200003});
  send(1, wire::Destroy{100001});
  send(1, wire::Destroy{100002});
  for (int n = 10; n < 14; ++n) send(1, test_support::InstantiateOfSize(wire::kMaxInstantiateBytes, 100000 + n));
  const Room* room = service.FindRoom("1", "r");
  EXPECT_EQ(room->Creations().size(), 2u);  // two at the size limit fit in 40 kB, the third does not
  EXPECT_LE(room->CachedBytes(), 40u * 1024);
}

// Numbers of actors that left are taken again once the count reaches the top of the id
// range, so that join-and-leave cycles cannot make a room count as full.
TEST(RoomActors, NumbersAreReusedOnceTheRangeIsUsedUp) {
  Room room(
      "r", "1", {20, true}, [](const std::vector<PeerId>&, const wire::Message&) {},
      [](int, const std::string&, bool) {});
  int first = room.Join(1, "stays", 0);
  for (int i = 0; i < wire::kMaxActorNumber + 10; ++i) {
    int actor = room.Join(2, "cycles", 0);
    ASSERT_GT(actor, 0) << "cycle " << i;
    ASSERT_LE(actor, wire::kMaxActorNumber);
    ASSERT_NE(actor, first);
    room.Leave(actor);
  }
  EXPECT_EQ(room.PlayerCount(), 1);
  EXPECT_EQ(room.Master(), first);
}

TEST_F(RoomServiceTest, JoinsAreRateLimited) {
  Fill(1);
  int failed = 0;
  for (int i = 0; i < 20; ++i) {
    Send(1, wire::LeaveRoom{});
    Send(1, wire::JoinOrCreate{"r", {20, true}});
  }
  for (const auto& f : host.Received<wire::JoinFailed>(1)) failed += f.message == "joining too often";
  EXPECT_GE(failed, 20 - static_cast<int>(FairUse{}.joinBurst));
  now += 20;  // the budget refills
  host.inbox.clear();
  Send(1, wire::JoinOrCreate{"r", {20, true}});
  EXPECT_EQ(host.Received<wire::Joined>(1).size(), 1u);
}

// A new link starts with a full budget of its own: the peers of one source address share
// one budget as well, so reconnecting does not buy more joins; another address keeps its own,
// and the shared budget refills in time.
TEST_F(RoomServiceTest, JoinsAreRateLimitedPerSourceAddressAcrossReconnects) {
  constexpr uint32_t kReconnecting = 0x0a000001, kNeighbour = 0x0a000002;
  auto joinsOfNewLink = [&](PeerId p, uint32_t address, int tries) {
    service.OnConnect(p, now, address);
    Send(p, wire::Hello{"app", "1", "p"});
    for (int i = 0; i < tries; ++i) {
      Send(p, wire::JoinOrCreate{"r" + std::to_string(p), {20, true}});
      Send(p, wire::LeaveRoom{});
    }
    size_t joined = host.Received<wire::Joined>(p).size();
    service.OnDisconnect(p, now);
    return joined;
  };
  const FairUse f;
  const int perLink = static_cast<int>(f.joinBurst) / 2;  // within each link's own budget
  size_t joined = 0;
  for (PeerId p = 100; p < 100 + 2 * static_cast<PeerId>(f.addressJoinBurst / perLink); ++p)
    joined += joinsOfNewLink(p, kReconnecting, perLink);
  EXPECT_EQ(joined, static_cast<size_t>(f.addressJoinBurst));
  EXPECT_EQ(joinsOfNewLink(500, kNeighbour, perLink), static_cast<size_t>(perLink));
  EXPECT_EQ(joinsOfNewLink(501, kReconnecting, 1), 0u);
  now += f.addressJoinBurst / f.addressJoinsPerSecond;
  EXPECT_EQ(joinsOfNewLink(502, kReconnecting, perLink), static_cast<size_t>(perLink));
}

// A peer over its budget is warned and what it sends is dropped; one that keeps on is
// disconnected. So is one whose messages keep breaking the rules. Others see nothing of it.
TEST_F(RoomServiceTest, FloodsAreWarnedThenDisconnected) {
  Fill(3);
  Send(1, wire::Instantiate{100001, false, "P", {}, Quat::Identity(), 0, {}, 0});
  host.inbox.clear();
  auto state = *wire::Encode(wire::State{100001, now, {}});
  for (int i = 0; i < 100000 && host.closed.empty(); ++i) service.OnReceive(1, state, now);
  EXPECT_EQ(host.Received<wire::Warning>(1).size(), 1u);
  EXPECT_EQ(host.closed, std::vector<PeerId>{1});
  EXPECT_LE(host.Received<wire::StateEvent>(2).size(), static_cast<size_t>(FairUse{}.messageBurst));

  // A burst over the budget that then calms down is warned once and stays.
  for (int i = 0; i < 1200; ++i) service.OnReceive(3, state, now);
  now += 10;
  for (int i = 0; i < 1200; ++i) service.OnReceive(3, state, now);
  EXPECT_EQ(host.Received<wire::Warning>(3).size(), 2u);
  EXPECT_EQ(host.closed, std::vector<PeerId>{1});

  int refusals = service.Refusals();
  for (int i = 0; i < 100 && host.closed.size() < 2; ++i) Send(2, wire::SetMaster{3});
  EXPECT_EQ(host.closed.back(), 2u);
  EXPECT_LE(service.Refusals() - refusals, static_cast<int>(FairUse{}.strikeBurst) + 1);
  EXPECT_EQ(service.PeerCount(), 1u);
}

// A link that does not greet first, or not soon, is not one of our clients: it loses its
// slot at once (or after the greeting time-out) instead of holding it with pings.
TEST_F(RoomServiceTest, LinksThatDoNotGreetFirstOrSoonAreDropped) {
  service.OnConnect(1, now);
  service.OnReceive(1, "\x02\x0b\x01", now);
  service.OnConnect(2, now);
  Send(2, wire::Ping{now});  // may have overtaken the greeting: ignored
  EXPECT_TRUE(host.inbox[2].empty());
  Send(2, wire::JoinRandom{});
  for (PeerId p : {1, 2}) EXPECT_EQ(host.Received<wire::Refused>(p).size(), 1u) << p;
  EXPECT_EQ(host.closed, (std::vector<PeerId>{1, 2}));

  service.OnConnect(3, now);
  service.OnConnect(4, now);
  now += 1.5;
  Send(4, wire::Hello{"app", "1", "p"});
  now += 1;
  service.Advance(now);
  EXPECT_EQ(host.Received<wire::Disconnected>(3).at(0).cause, DisconnectCause::ServerTimeout);
  EXPECT_EQ(host.closed.back(), 3u);
  EXPECT_EQ(service.PeerCount(), 1u);  // the one that greeted in time
  EXPECT_EQ(host.Received<wire::Welcome>(4).size(), 1u);
  // Once greeted, bad bytes are refused and the link stays.
  service.OnReceive(4, "\x02\x0b\x01", now);
  EXPECT_EQ(service.PeerCount(), 1u);
}

TEST_F(RoomServiceTest, LeaverTakesItsObjectsAndTheLowestActorBecomesMaster) {
  Fill(3);
  Send(1, wire::Instantiate{100001, true, "Public/GameStart", {}, Quat::Identity(), 0, {}, 0});
  Send(1, wire::Instantiate{100002, false, "Player/Zombie", {}, Quat::Identity(), 0, {}, 0});
  host.inbox.clear();
  service.OnDisconnect(1, now);
  for (PeerId p : {2, 3}) {
    auto& got = host.inbox[p];
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], wire::Message(wire::Destroyed{100002}));
    EXPECT_EQ(got[1], wire::Message(wire::PlayerLeft{1}));
    EXPECT_EQ(got[2], wire::Message(wire::MasterSwitched{2}));
  }
  ASSERT_EQ(service.FindRoom("1", "r")->Creations().size(), 1u);
  EXPECT_EQ(service.FindRoom("1", "r")->Creations()[0].ownerActor, 0);
  // The new master now has the rights over the room object.
  Send(2, wire::Destroy{100001});
  EXPECT_EQ(host.Received<wire::Destroyed>(3).back().viewId, 100001);
}

TEST_F(RoomServiceTest, MatchmakingFillsTheFullestRoomOrTakesRoomsInTurn) {
  auto join = [&](PeerId p, const wire::Message& m) {
    service.OnConnect(p, now);
    Send(p, wire::Hello{"app", "1", ""});
    Send(p, m);
    auto joined = host.Received<wire::Joined>(p);
    return joined.empty() ? std::string("-") : joined[0].roomName;
  };
  join(1, wire::CreateRoom{"a", {4, true}});
  join(2, wire::CreateRoom{"b", {4, true}});
  join(3, wire::JoinOrCreate{"b", {}});
  join(4, wire::CreateRoom{"hidden", {4, false}});
  EXPECT_EQ(join(5, wire::JoinRandom{MatchmakingMode::FillRoom, 0}), "b");
  EXPECT_EQ(join(6, wire::JoinRandom{MatchmakingMode::SerialMatching, 0}), "a");
  EXPECT_EQ(join(7, wire::JoinRandom{MatchmakingMode::SerialMatching, 0}), "b");
  EXPECT_EQ(join(8, wire::CreateRoom{"a", {}}), "-");  // the name is taken
  EXPECT_EQ(host.Received<wire::JoinFailed>(8)[0].code, error::kGameIdAlreadyExists);
  // Another game version meets nobody.
  service.OnConnect(9, now);
  Send(9, wire::Hello{"app", "2", ""});
  Send(9, wire::JoinRandom{});
  EXPECT_EQ(host.Received<wire::JoinFailed>(9)[0].code, error::kNoRandomMatchFound);
  // A full room refuses.
  join(10, wire::JoinOrCreate{"b", {}});
  EXPECT_EQ(join(11, wire::JoinOrCreate{"b", {}}), "-");
  EXPECT_EQ(host.Received<wire::JoinFailed>(11)[0].code, error::kGameFull);
}

// A room of long nick names whose member list no longer fits one Joined: every joiner still
// gets an answer, and one that cannot be told who is there is not let in.
TEST_F(RoomServiceTest, AJoinThatItsJoinedCannotCarryIsRefusedBeforeTheRoomChanges) {
  const std::string longNick(wire::kMaxNameBytes, 'n');
  auto join = [&](PeerId p, const std::string& nick, const wire::Message& m) {
    service.OnConnect(p, now);
    Send(p, wire::Hello{"app", "1", nick});
    Send(p, m);
    size_t answers = host.Received<wire::Joined>(p).size() + host.Received<wire::JoinFailed>(p).size();
    EXPECT_EQ(answers, 1u) << "peer " << p << " got " << answers << " answers to its join";
    return host.Received<wire::Joined>(p).size() == 1;
  };
  PeerId p = 1;
  while (p <= wire::kMaxPlayers && join(p, longNick, wire::JoinOrCreate{"trap", {wire::kMaxPlayers, true}})) ++p;
  ASSERT_LT(p, static_cast<PeerId>(wire::kMaxPlayers)) << "the room took every place";
  const Room& trap = *service.FindRoom("1", "trap");
  const int members = trap.PlayerCount();
  EXPECT_EQ(members, static_cast<int>(p - 1));
  EXPECT_EQ(host.Received<wire::JoinFailed>(p).at(0).code, error::kGameFull);
  EXPECT_EQ(host.Received<wire::PlayerEntered>(1).size(), static_cast<size_t>(members - 1))
      << "the refused joiner was announced";
  // A random join does not pick the trap for one it cannot take; a short name still fits.
  EXPECT_FALSE(join(p + 1, longNick, wire::JoinRandom{}));
  EXPECT_EQ(host.Received<wire::JoinFailed>(p + 1).at(0).code, error::kNoRandomMatchFound);
  EXPECT_TRUE(join(p + 2, "x", wire::JoinRandom{}));
  EXPECT_EQ(trap.PlayerCount(), members + 1);
}

TEST_F(RoomServiceTest, SilentPeersAreDroppedWithAServerTimeOut) {
  Fill(2);
  now += 5;
  Send(2, wire::Ping{now});
  now += 6;
  service.Advance(now);
  EXPECT_EQ(host.Received<wire::Disconnected>(1).at(0).cause, DisconnectCause::ServerTimeout);
  EXPECT_EQ(host.closed, std::vector<PeerId>{1});
  EXPECT_EQ(host.Received<wire::MasterSwitched>(2).at(0).actor, 2);
}

}  // namespace
}  // namespace network
