// ENet's datagram sends through the program's own enet_socket_send: gathered for one socket
// while a GatheredSends lives on the thread, at once otherwise. Plain UDP sockets of the
// loopback stand for a host and its peers.
#include "platform/net/gathered_sends.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/loopback_socket.h"

namespace network::enet {
namespace {

// A loopback socket that sends the way an ENet host does.
class Socket : public testing_support::LoopbackSocket {
 public:
  // Sends `parts` as one datagram, as ENet's buffers make one.
  int SendTo(const Socket& to, std::vector<std::string> parts) const {
    std::vector<ENetBuffer> buffers;
    for (auto& p : parts) buffers.push_back({p.data(), p.size()});
    ENetAddress address{htonl(INADDR_LOOPBACK), to.Port()};
    return enet_socket_send(Fd(), &address, buffers.data(), buffers.size());
  }
};

TEST(GatheredSends, DatagramsGatheredWhileItLivesLeaveInOrderWhenItEnds) {
  Socket host, first, second;
  {
    GatheredSends gathered(host.Fd());
    EXPECT_EQ(host.SendTo(first, {"a"}), 1);
    EXPECT_EQ(host.SendTo(second, {"b"}), 1);
    EXPECT_EQ(host.SendTo(first, {"head", "-body"}), 9);  // ENet's buffers make one datagram
    EXPECT_EQ(first.Receive(50), std::nullopt);
    EXPECT_EQ(second.Receive(0), std::nullopt);
  }
  EXPECT_EQ(first.Receive(), "a");
  EXPECT_EQ(first.Receive(), "head-body");
  EXPECT_EQ(second.Receive(), "b");
  EXPECT_EQ(first.Receive(50), std::nullopt);
}

TEST(GatheredSends, ASendThroughAnotherSocketOrWithNoneGatheringLeavesAtOnce) {
  Socket host, other, peer;
  {
    GatheredSends gathered(host.Fd());
    EXPECT_EQ(other.SendTo(peer, {"other"}), 5);
    EXPECT_EQ(peer.Receive(), "other");
  }
  EXPECT_EQ(host.SendTo(peer, {"later"}), 5);
  EXPECT_EQ(peer.Receive(), "later");
}

// A network thread's hosts share one port: one gathering takes what each of them sends and
// sends it all through the first.
TEST(GatheredSends, ThePortsOtherSocketsAreGatheredTooAndLeaveThroughTheFirst) {
  Socket host, sameAddress, elsewhere, peer;
  {
    const std::vector<int> port{host.Fd(), sameAddress.Fd()};
    GatheredSends gathered(host.Fd(), port);
    EXPECT_EQ(sameAddress.SendTo(peer, {"gathered"}), 8);
    EXPECT_EQ(elsewhere.SendTo(peer, {"now"}), 3);
    EXPECT_EQ(peer.Receive(), "now");
    EXPECT_EQ(peer.Receive(50), std::nullopt);
  }
  pollfd ready{peer.Fd(), POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 1000), 1);
  char bytes[64];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  auto n = recvfrom(peer.Fd(), bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(std::max<ssize_t>(0, n))), "gathered");
  EXPECT_EQ(ntohs(from.sin_port), host.Port());
}

// A flush to more peers than one system call takes.
TEST(GatheredSends, EveryDatagramOfALargeRoundArrives) {
  Socket host, peer;
  constexpr int kCount = 700;
  {
    GatheredSends gathered(host.Fd());
    for (int i = 0; i < kCount; ++i) host.SendTo(peer, {std::to_string(i)});
  }
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(peer.Receive(), std::to_string(i));
}

}  // namespace
}  // namespace network::enet
