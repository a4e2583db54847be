// horde-udp-proxy: a lossy, slow link on the loopback for test runs of whole game clients.
// It puts one proxy (tests/support/udp_proxy.h) in front of a relay for each client, prints
// the ports the clients connect to, and forwards until SIGINT or SIGTERM; then it prints what
// it forwarded and dropped.
//   horde-udp-proxy RELAY_PORT CLIENTS LOSS DELAY JITTER [SEED]
// LOSS is the share of datagrams lost each way (0 to 1), DELAY and JITTER are seconds each way.
#include "support/udp_proxy.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t gStop = 0;
void RequestStop(int) { gStop = 1; }

bool ParseNumber(const char* text, double low, double high, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
  double port = 0, clients = 0, seed = 1;
  testing_support::ProxyPolicy policy;
  bool ok = (argc == 6 || argc == 7) && ParseNumber(argv[1], 1, 65535, port) && ParseNumber(argv[2], 1, 64, clients) &&
            ParseNumber(argv[3], 0, 1, policy.loss) && ParseNumber(argv[4], 0, 10, policy.delay) &&
            ParseNumber(argv[5], 0, 10, policy.jitter) && (argc == 6 || ParseNumber(argv[6], 0, 4e9, seed));
  if (!ok) {
    std::cerr << "usage: horde-udp-proxy RELAY_PORT CLIENTS LOSS DELAY JITTER [SEED]\n";
    return 2;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::vector<std::unique_ptr<testing_support::UdpProxy>> proxies;
  std::cout << "proxy ports:";
  for (int i = 0; i < static_cast<int>(clients); ++i) {
    policy.seed = static_cast<uint32_t>(seed) + static_cast<uint32_t>(i);
    proxies.push_back(std::make_unique<testing_support::UdpProxy>(static_cast<uint16_t>(port), policy));
    std::cout << " " << proxies.back()->Port();
  }
  std::cout << std::endl;
  while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  long forwarded = 0, dropped = 0;
  for (const auto& p : proxies) {
    forwarded += p->Forwarded();
    dropped += p->Dropped();
  }
  std::cout << "proxy: forwarded " << forwarded << ", dropped " << dropped << std::endl;
  return 0;
}
