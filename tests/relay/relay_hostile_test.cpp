// Attacks on the real horde-relay process, each beside an honest room: two clients, the
// master streaming a ball at 10 Hz to the other. After each attack the honest room must go on
// as before (the stream still flows, a call still arrives, nobody was dropped, a newcomer
// still connects and joins) and the relay's memory must stay under a cap.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "platform/net/codec.h"
#include "platform/net/enet_connector.h"
#include "platform/net/room.h"
#include "relay/hostile_peer.h"
#include "relay/relay_clients.h"
#include "relay/relay_process.h"
#include "support/udp_proxy.h"
#include "support/wire_sizes.h"

namespace relay_test {
namespace {

namespace wire = network::wire;
using testing_support::UdpProxy;

const std::string kApp = "hostile-test-app";
// What the relay may hold resident while an attack runs: about 48 MB idle under
// AddressSanitizer (whose shadow and bookkeeping are most of it), under 70 MB at the worst
// attack here; the unbounded caches and queues of before passed 120 MB within seconds.
constexpr size_t kMemoryCap = 96u << 20;

class HostileRelay : public RelayProgramTest {
 protected:
  HostileRelay() : clients_([this] { PumpHostiles(); }) {}

  void StartRelay(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--port", "0", "--app-id", kApp};
    args.insert(args.end(), extra.begin(), extra.end());
    relay_ = std::make_unique<RelayProcess>(args);
    port_ = relay_->WaitForPort();
    ASSERT_NE(port_, 0) << relay_->Output();
  }
  int AddClient() { return clients_.Add(network::MakeRelayConnector(RelaySettings(port_)), kApp); }
  HostilePeer& AddHostile(uint16_t port = 0) {
    hostiles_.push_back(std::make_unique<HostilePeer>(port ? port : port_));
    return *hostiles_.back();
  }
  void PumpHostiles() {
    for (auto& h : hostiles_) h->Pump();
  }

  // The relay, then the honest room beside which an attack runs.
  void StartBesideHonestPlay(std::vector<std::string> extra = {}) {
    StartRelay(std::move(extra));
    if (!HasFatalFailure()) StartHonestPlay();
  }
  // Client 0 (the master) creates a ball and streams it; client 1 watches.
  void StartHonestPlay() {
    master_ = AddClient();
    watcher_ = AddClient();
    ASSERT_TRUE(clients_.Join(master_, "honest"));
    ASSERT_TRUE(clients_.Join(watcher_, "honest"));
    engine::GameObject* ball = clients_.Client(master_).Instantiate("Test/Ball", {1, 2, 3}, engine::Quat::Identity());
    ASSERT_NE(ball, nullptr);
    ballId_ = ball->GetComponent<network::NetworkView>()->ViewId();
    ASSERT_TRUE(clients_.RunUntil([&] { return Watched() && Watched()->read.size() >= 3; }));
  }
  Ball* BallOf(int client) {
    network::NetworkView* v = clients_.Client(client).FindView(ballId_);
    return v ? v->gameObject().GetComponent<Ball>() : nullptr;
  }
  Ball* Watched() { return BallOf(watcher_); }

  void ExpectHonestPlayUnchanged() {
    ASSERT_NE(Watched(), nullptr);
    size_t before = Watched()->read.size();
    clients_.RunFor(1.0);
    EXPECT_GE(Watched()->read.size() - before, 7u) << "the stream of 10 updates a second slowed down";
    ASSERT_TRUE(Watched()->View().Rpc("Hit", network::Target::Others, {5}));
    EXPECT_TRUE(clients_.RunUntil([&] { return !BallOf(master_)->hits.empty(); })) << "a call did not arrive";
    for (int c : {master_, watcher_}) {
      EXPECT_TRUE(clients_.JournalOf(c).causes.empty()) << "client " << c << " was dropped";
      EXPECT_EQ(clients_.Client(c).MasterClient()->actorNumber, 1);
      EXPECT_TRUE(clients_.Client(c).CurrentRoom()->isVisible);
    }
    int newcomer = AddClient();
    EXPECT_TRUE(clients_.Join(newcomer, "honest")) << "a newcomer could not connect and join";
    EXPECT_LT(relay_->ResidentBytes(), kMemoryCap);
  }
  bool Logged(const std::string& text, double seconds = 3) { return relay_->WaitForOutput(text, seconds); }

  std::unique_ptr<RelayProcess> relay_;
  uint16_t port_ = 0;
  std::vector<std::unique_ptr<HostilePeer>> hostiles_;
  RelayClients clients_;
  int master_ = -1, watcher_ = -1;
  int ballId_ = 0;
};

// Links that never greet (but ping) once held every slot of a `--max-users 4` relay.
TEST_F(HostileRelay, NeverGreetingLinksLoseTheirSlots) {
  StartRelay({"--max-users", "4"});
  auto& eager = AddHostile();
  eager.Send(wire::JoinRandom{});             // on the ordered channel before any greeting
  for (int i = 0; i < 36; ++i) AddHostile();  // with the eager one, every slot of the peer table
  for (int round = 0; round < 26; ++round) {
    for (auto& h : hostiles_) h->Send(wire::Ping{0});
    clients_.RunFor(0.1);
  }
  for (size_t i = 0; i < hostiles_.size(); ++i) EXPECT_FALSE(hostiles_[i]->Open()) << i;
  EXPECT_TRUE(Logged("no greeting in time")) << relay_->Output();
  EXPECT_TRUE(Logged("message before the greeting"));
  StartHonestPlay();
  ExpectHonestPlayUnchanged();
}

// One socket sends ENet connect requests as fast as it can: they once blocked every new
// connect for half a minute.
TEST_F(HostileRelay, AConnectFloodDoesNotShutOthersOut) {
  StartBesideHonestPlay();
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in relay{};
  relay.sin_family = AF_INET;
  relay.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  relay.sin_port = htons(port_);
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
  };
  for (uint32_t i = 0; i < 4095; ++i) {
    // ENet's connect command to no peer: header (peer 0xFFF, sent time), command header,
    // then peer, sessions, MTU, window, channels, bandwidths, throttle, connect id, word.
    std::string packet = {'\x8f', '\xff', 0, 0, '\x82', '\xff', 0, 1, 0, 0, '\xff', '\xff'};
    for (uint32_t v : {1392u, 65536u, 2u, 0u, 0u, 5000u, 2u, 2u, i + 1, 0x48524431u}) be32(packet, v);
    ASSERT_EQ(packet.size(), 52u);
    sendto(s, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&relay), sizeof relay);
  }
  close(s);
  EXPECT_TRUE(Logged("turned away a connect request from 127.0.0.1:"));
  ExpectHonestPlayUnchanged();
  EXPECT_TRUE(Logged("that did not complete"));
}

// Thousands of creations at the size limit and over it, then a late joiner of that room.
TEST_F(HostileRelay, AnOversizeCreationFloodStaysBounded) {
  StartBesideHonestPlay();
  auto& creator = AddHostile();
  ASSERT_TRUE(creator.Join(kApp, "junk"));
  int base = creator.Actor() * wire::kIdsPerActor;
  std::string oversize = *wire::Encode(test_support::RpcOfSize(60000));
  oversize[1] = static_cast<char>(wire::Type::Instantiate);
  for (int n = 1; n <= 5000 && creator.Open(); ++n) {
    creator.Send(test_support::InstantiateOfSize(wire::kMaxInstantiateBytes, base + n));
    if (n % 50 == 0) creator.SendRaw(oversize, network::Delivery::Reliable);
    if (n % 100 == 0) clients_.Step();
  }
  auto& late = AddHostile();
  ASSERT_TRUE(late.Join(kApp, "junk"));
  late.PumpUntil([] { return false; }, 1);
  EXPECT_LE(late.Count<wire::Created>() * wire::kMaxInstantiateBytes, network::RoomLimits{}.cachedBytes);
  EXPECT_LT(relay_->ResidentBytes(), kMemoryCap);
  ExpectHonestPlayUnchanged();
}

// Peers of one address, each in a room of its own, create lists of `none` values: one byte
// each on the wire, a whole value each in memory. The caches once counted wire bytes, and
// such a flood took the relay past 2 GB.
TEST_F(HostileRelay, DecodedCreationsOfOneAddressStayWithinItsShare) {
  StartBesideHonestPlay({"--max-memory", "32"});  // 2 MiB for one address
  network::CreationData nones(15, network::CreationData(wire::kMaxListItems));
  std::vector<HostilePeer*> flooders;
  for (int i = 0; i < 12; ++i) {
    flooders.push_back(&AddHostile());
    ASSERT_TRUE(flooders.back()->Join(kApp, "nones " + std::to_string(i)));
  }
  for (int n = 1; n <= 64; ++n) {
    for (HostilePeer* f : flooders)
      if (f->Open())
        f->Send(wire::Instantiate{
            f->Actor() * wire::kIdsPerActor + n, false, "P", {}, engine::Quat::Identity(), 0, nones, 0});
    clients_.Step();
  }
  EXPECT_TRUE(Logged("the creations of its address or of the whole service hold as much memory as they may"));
  EXPECT_LT(relay_->ResidentBytes(), kMemoryCap);
  ExpectHonestPlayUnchanged();
}

// A peer that acknowledges once a second while others send it a lot: its queue once grew
// without end.
TEST_F(HostileRelay, ASlowReceiverIsDroppedOnceItsQueueIsFull) {
  StartBesideHonestPlay();
  UdpProxy proxy(port_, {});
  auto& slow = AddHostile(proxy.Port());
  ASSERT_TRUE(slow.Join(kApp, "honest"));
  proxy.HoldUpstream(1.0);
  std::vector<HostilePeer*> senders;
  for (int i = 0; i < 5; ++i) {
    senders.push_back(&AddHostile());
    ASSERT_TRUE(senders.back()->Join(kApp, "honest"));
  }
  for (int round = 0; round < 8; ++round) {
    for (auto* s : senders) s->Send(test_support::RpcOfSize(60000, ballId_));
    clients_.RunFor(0.05);
  }
  EXPECT_TRUE(Logged("(it does not keep up)", 5)) << relay_->Output();
  EXPECT_LT(relay_->ResidentBytes(), kMemoryCap);
  ExpectHonestPlayUnchanged();
}

// A peer streams as fast as it can (once over a million messages a second).
TEST_F(HostileRelay, AMessageFloodIsWarnedThenDropped) {
  StartBesideHonestPlay();
  auto& flooder = AddHostile();
  ASSERT_TRUE(flooder.Join(kApp, "flood"));
  int id = flooder.Actor() * wire::kIdsPerActor + 1;
  flooder.Send(wire::Instantiate{id, false, "Test/Ball", {}, engine::Quat::Identity(), 0, {}, 0});
  size_t before = Watched()->read.size();
  for (int round = 0; round < 40 && flooder.Open(); ++round) {
    flooder.SendMany(wire::State{id, 0, {}}, 5000);
    clients_.Step();
  }
  EXPECT_TRUE(flooder.PumpUntil([&] { return !flooder.Open(); }, 3));
  EXPECT_EQ(flooder.Count<wire::Warning>(), 1u);
  EXPECT_TRUE(Logged("kept over its fair-use budget"));
  clients_.RunFor(0.5);
  EXPECT_GT(Watched()->read.size(), before);
  ExpectHonestPlayUnchanged();
}

// Join-and-leave cycles once made a room count as full after 21,474 of them.
TEST_F(HostileRelay, JoinLeaveCyclingDoesNotLockTheRoom) {
  StartBesideHonestPlay();
  auto& cycler = AddHostile();
  ASSERT_TRUE(cycler.Greet(kApp));
  for (int i = 0; i < 30; ++i) {
    cycler.Send(wire::JoinOrCreate{"honest", {20, true}});
    cycler.Send(wire::LeaveRoom{});
    clients_.Step();
  }
  cycler.PumpUntil([] { return false; }, 0.3);
  size_t limited = 0;
  for (const auto& m : cycler.received)
    if (auto f = std::get_if<wire::JoinFailed>(&m)) limited += f->message == "joining too often";
  EXPECT_GE(limited, 10u);
  auto& racer = AddHostile();
  ASSERT_TRUE(racer.Greet(kApp));
  for (int round = 0; round < 10 && racer.Open(); ++round) {
    for (int i = 0; i < 2500; ++i)
      racer.Send(i % 2 ? wire::Message(wire::LeaveRoom{}) : wire::JoinOrCreate{"honest", {20, true}});
    clients_.Step();
  }
  ExpectHonestPlayUnchanged();
}

// A room name with a newline once forged a line of the operator's log, and one with a quote
// could still close its quotes and go on as the line's own words.
TEST_F(HostileRelay, ARoomNameCannotForgeALogLineOrLeaveItsQuotes) {
  StartBesideHonestPlay();
  auto& forger = AddHostile();
  ASSERT_TRUE(forger.Join(kApp, "evil\" as actor 9\\\nFORGED: peer 1 left\r\x1b[2K"));
  forger.Send(wire::Destroy{forger.Actor() * wire::kIdsPerActor + 7});
  const std::string shown = "\"evil\\\" as actor 9\\\\?FORGED: peer 1 left??[2K\"";
  EXPECT_TRUE(Logged("room " + shown + ", actor 1: refused")) << relay_->Output();
  EXPECT_TRUE(Logged("joined room " + shown + " as actor 1"));
  EXPECT_EQ(relay_->Output().find("\nFORGED"), std::string::npos);
  EXPECT_EQ(relay_->Output().find('\x1b'), std::string::npos);
  ExpectHonestPlayUnchanged();
}

// A player who is not the master once could hide the room from matchmaking.
TEST_F(HostileRelay, ANonMasterCannotHideTheRoom) {
  StartBesideHonestPlay();
  auto& hider = AddHostile();
  ASSERT_TRUE(hider.Join(kApp, "honest"));
  hider.Send(wire::SetRoomVisible{false});
  EXPECT_TRUE(Logged("room visibility set by a client that is not the master"));
  auto& seeker = AddHostile();
  ASSERT_TRUE(seeker.Greet(kApp));
  seeker.Send(wire::JoinRandom{});
  ASSERT_TRUE(seeker.WaitFor<wire::Joined>(3));
  for (const auto& m : seeker.received)
    if (auto joined = std::get_if<wire::Joined>(&m)) {
      EXPECT_EQ(joined->roomName, "honest");
    }
  ExpectHonestPlayUnchanged();
}

}  // namespace
}  // namespace relay_test
