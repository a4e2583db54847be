#pragma once
// The naive fan-out the relay is measured against (bench/relay_bench.cpp): an ENet host on
// the loopback whose peers name a group with their first packet (a batch of one four-byte
// message, platform/net/batch.h); every later
// packet goes at once to every other peer of the group, one ENet packet per message, put on
// the wire as the host is serviced. No greeting, no rooms, no trust rules, no batching.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/net/enet_server.h"

namespace network {

class EnetFanout {
 public:
  // Any free port of the loopback, with a peer table of `slots` (at most ENet's 4095);
  // throws std::runtime_error when it cannot.
  explicit EnetFanout(size_t slots);
  ~EnetFanout();
  EnetFanout(const EnetFanout&) = delete;
  EnetFanout& operator=(const EnetFanout&) = delete;

  uint16_t Port() const { return port_; }
  void Poll(int waitMs);
  WireStats Sent() const;

 private:
  _ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  std::map<uint32_t, std::vector<_ENetPeer*>> groups_;
};

}  // namespace network
