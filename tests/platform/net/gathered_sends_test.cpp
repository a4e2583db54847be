// ENet's datagram sends through the program's own enet_socket_send: gathered for one socket
// while a GatheredSends lives on the thread, at once otherwise. Plain UDP sockets of the
// loopback stand for a host and its peers.
#include "platform/net/gathered_sends.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace network::enet {
namespace {

class Socket {
 public:
  Socket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
    address_ = {a.sin_addr.s_addr, ntohs(a.sin_port)};
    int big = 4 << 20;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
  }
  ~Socket() { close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int Fd() const { return fd_; }
  // Sends `parts` as one datagram the way ENet does.
  int SendTo(const Socket& to, std::vector<std::string> parts) const {
    std::vector<ENetBuffer> buffers;
    for (auto& p : parts) buffers.push_back({p.data(), p.size()});
    return enet_socket_send(fd_, &to.address_, buffers.data(), buffers.size());
  }
  // The next datagram, waiting up to `ms` for it.
  std::optional<std::string> Receive(int ms = 1000) const {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return std::nullopt;
    char bytes[2048];
    ssize_t n = recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
    return n < 0 ? std::nullopt : std::optional<std::string>(std::string(bytes, static_cast<size_t>(n)));
  }

 private:
  int fd_;
  ENetAddress address_{};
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
