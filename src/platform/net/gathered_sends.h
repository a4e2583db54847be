#pragma once
// The datagrams ENet sends on this thread through one socket, gathered while a GatheredSends
// lives and sent in as few system calls as the kernel takes (sendmmsg) when it ends: a relay's
// flush sends one datagram to each of hundreds of peers, and a system call each costs about a
// fifth of what the kernel spends on a datagram over the loopback.
//
// ENet sends through its own enet_socket_send, which this file defines for the whole program
// (the library calls it through its symbol table): outside a GatheredSends, or for another
// socket, it sends at once, as the library's own does.
//
// Sockets that share one address and port (SO_REUSEPORT) put the same source on what they
// send: one GatheredSends may take the datagrams of them all and send them through one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace network::enet {

class GatheredSends {
 public:
  // Gathers what ENet sends through `socket` and through those of `sameAddress`, sockets bound
  // to the same address and port, and sends it all through `socket`.
  // `sameAddress` must outlive it.
  explicit GatheredSends(int socket, std::span<const int> sameAddress = {});
  // Sends what was gathered.
  ~GatheredSends();
  GatheredSends(const GatheredSends&) = delete;
  GatheredSends& operator=(const GatheredSends&) = delete;

  // Whether ENet's next datagram through `socket` on this thread is gathered.
  static GatheredSends* On(int socket);
  // Copies a datagram of `parts` (ENet's buffers: data and length) to `ip:port` (network
  // byte order) and returns its length.
  size_t Add(uint32_t ip, uint16_t port, const void* parts, size_t count);
  void Send();

 private:
  struct Datagram {
    uint32_t ip;
    uint16_t port;
    size_t offset, length;
  };
  struct Spare;
  static Spare& ThreadSpare();
  int socket_;
  std::span<const int> sameAddress_;
  GatheredSends* outer_;
  std::string bytes_;
  std::vector<Datagram> datagrams_;
};

}  // namespace network::enet
