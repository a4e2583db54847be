/*
 * Binds a UDP socket to the loopback on a port the system picks, and reads datagrams from it with
 * a time limit. A failed setup leaves the port at 0 instead of throwing.
 */
#include "support/loopback_socket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LoopbackSocket::LoopbackSocket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    return;
  port_ = ntohs(a.sin_port);
  // Room for every datagram a test sends before it reads them.
  int big = 4 << 20;
  setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
}

LoopbackSocket::~LoopbackSocket() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> LoopbackSocket::Receive(int ms) const {
  pollfd p{fd_, POLLIN, 0};
  // A timeout and a poll error both give no value.
  if (poll(&p, 1, ms) <= 0) return std::nullopt;
  char bytes[2048];
  ssize_t n = recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
  // An empty datagram is a received one and gives an empty string.
  return n < 0 ? std::nullopt : std::optional<std::string>(std::string(bytes, static_cast<size_t>(n)));
}

}  // namespace testing_support
