#pragma once
// A UDP proxy on the loopback between one client and a relay, on a thread of its own: it
// drops and delays datagrams as told, each way alike, and can hold back what the client
// sends (a receiver that acknowledges only now and then).
#include <atomic>
#include <cstdint>
#include <thread>

namespace testing_support {

struct ProxyPolicy {
  double loss = 0;           // probability that a datagram is dropped, each way
  double delay = 0;          // seconds, each way
  double jitter = 0;         // each datagram's delay varies by up to this much either way
  double upstreamEvery = 0;  // > 0: of what the client sends, one datagram per this many seconds passes
  uint32_t seed = 1;
};

class UdpProxy {
 public:
  UdpProxy(uint16_t relayPort, ProxyPolicy policy);
  ~UdpProxy();
  UdpProxy(const UdpProxy&) = delete;
  UdpProxy& operator=(const UdpProxy&) = delete;

  // The port clients connect to.
  uint16_t Port() const { return port_; }
  long Forwarded() const { return forwarded_; }
  // From now on, of what the client sends one datagram per `seconds` passes (0: all).
  void HoldUpstream(double seconds) { upstreamEvery_ = seconds; }
  // From now on, this share of datagrams is lost each way.
  void SetLoss(double loss) { loss_ = loss; }
  long Dropped() const { return dropped_; }

 private:
  void Run();

  ProxyPolicy policy_;
  int front_ = -1;  // faces the client
  int back_ = -1;   // faces the relay
  uint16_t port_ = 0;
  uint16_t relayPort_;
  std::atomic<double> upstreamEvery_;
  std::atomic<double> loss_;
  std::atomic<bool> stop_{false};
  std::atomic<long> forwarded_{0};
  std::atomic<long> dropped_{0};
  std::thread thread_;
};

}  // namespace testing_support
