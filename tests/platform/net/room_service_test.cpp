// The room logic behind any host: trust rules against a hostile peer that sends whatever it
// likes, matchmaking, and departures.
#include <gtest/gtest.h>

#include <map>

#include "platform/net/codec.h"
#include "platform/net/room_service.h"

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
  RoomService service{{"app", "kr", 0, 10}, host};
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
      {"room-owned creation by a non-master", wire::Instantiate{300001, true, "Public/GameEnd", {}, Quat::Identity(), 0, {}, 0}},
      {"creation with another actor's id", wire::Instantiate{200002, false, "Player/Player", {}, Quat::Identity(), 0, {}, 0}},
      {"creation reusing a live id", wire::Instantiate{200001, false, "X", {}, Quat::Identity(), 0, {}, 0}},
      {"destroy of another player's object", wire::Destroy{200001}},
      {"destroy of a room object by a non-master", wire::Destroy{100001}},
      {"state of another player's object", wire::State{200001, 0, {}}},
      {"master hand-over by a non-master", wire::SetMaster{3}},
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
}

TEST_F(RoomServiceTest, MalformedBytesAndMessagesBeforeTheGreetingAreDropped) {
  service.OnConnect(1, now);
  service.OnReceive(1, "\x01\x0b\x01", now);
  Send(1, wire::JoinRandom{});
  EXPECT_EQ(service.Refusals(), 2);
  EXPECT_TRUE(host.inbox.empty());
  Send(1, wire::Hello{"app", "1", "p"});
  EXPECT_EQ(host.Received<wire::Welcome>(1).size(), 1u);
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
