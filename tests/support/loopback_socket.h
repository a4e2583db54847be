#pragma once
// A UDP socket bound to a free port of the loopback, for tests that stand in for a host or a
// peer, or need a port where something is bound but nothing answers.
#include <cstdint>
#include <optional>
#include <string>

namespace testing_support {

class LoopbackSocket {
 public:
  LoopbackSocket();
  ~LoopbackSocket();
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int Fd() const { return fd_; }
  uint16_t Port() const { return port_; }  // 0 when the socket could not be bound
  // The next datagram, waiting up to `ms` for it.
  std::optional<std::string> Receive(int ms = 1000) const;

 private:
  int fd_;
  uint16_t port_ = 0;
};

}  // namespace testing_support
