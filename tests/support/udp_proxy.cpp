/*
 * Relays datagrams between a client and a relay through two sockets, one facing each side. A
 * single thread receives them, drops some, gives the rest a time to leave and sends them when that
 * time comes. The caller's thread changes the loss and the hold-back while it runs, which is why
 * those values and the counters are atomic.
 */
#include "support/udp_proxy.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

// Port 0 lets the system choose; the chosen number comes back through `port`.
int BoundSocket(uint16_t& port) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = Loopback(0);
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("proxy socket");
  socklen_t size = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  port = ntohs(a.sin_port);
  return s;
}

}  // namespace

UdpProxy::UdpProxy(uint16_t relayPort, ProxyPolicy policy)
    : policy_(policy), relayPort_(relayPort), upstreamEvery_(policy.upstreamEvery), loss_(policy.loss) {
  // Both sockets must exist before the thread starts, since it polls them at once.
  front_ = BoundSocket(port_);
  uint16_t unused = 0;
  back_ = BoundSocket(unused);
  thread_ = std::thread([this] { Run(); });
}

UdpProxy::~UdpProxy() {
  stop_ = true;
  // The thread notices the flag within about a poll timeout. The sockets are closed only after it
  // has ended, and datagrams still waiting are discarded.
  thread_.join();
  close(front_);
  close(back_);
}

void UdpProxy::Run() {
  struct Pending {
    bool toRelay;
    std::string bytes;
  };
  // Ordered by sending time, so with jitter a later datagram can overtake an earlier one.
  std::multimap<Clock::time_point, Pending> due;
  std::mt19937 random(policy_.seed);
  std::uniform_real_distribution<double> unit(0, 1);
  sockaddr_in client{};
  bool haveClient = false;
  sockaddr_in relay = Loopback(relayPort_);
  Clock::time_point nextUpstream = Clock::now();
  char buffer[65536];

  auto schedule = [&](bool toRelay, std::string bytes) {
    // The draw lies in [0, 1), so a loss of 0 drops nothing and a loss of 1 everything.
    if (unit(random) < loss_) return void(++dropped_);
    // A delay of 0.05 with a jitter of 0.02 gives 0.03 to 0.07 seconds; a negative result counts
    // as 0.
    double d = policy_.delay + policy_.jitter * (2 * unit(random) - 1);
    auto at =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, d)));
    due.emplace(at, Pending{toRelay, std::move(bytes)});
  };
  while (!stop_) {
    pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
    // The 1 ms limit lets due datagrams leave even when nothing arrives.
    poll(fds, 2, 1);
    if (fds[0].revents & POLLIN) {
      sockaddr_in from{};
      socklen_t size = sizeof from;
      ssize_t n = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (n > 0) {
        // Replies go to whoever sent last.
        client = from;
        haveClient = true;
        double every = upstreamEvery_;
        bool held = every > 0 && Clock::now() < nextUpstream;
        if (held)
          ++dropped_;
        else {
          if (every > 0)
            nextUpstream =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(every));
          schedule(true, std::string(buffer, static_cast<size_t>(n)));
        }
      }
    }
    if (fds[1].revents & POLLIN) {
      ssize_t n = recv(back_, buffer, sizeof buffer, 0);
      if (n > 0) schedule(false, std::string(buffer, static_cast<size_t>(n)));
    }
    auto now = Clock::now();
    while (!due.empty() && due.begin()->first <= now) {
      auto& p = due.begin()->second;
      if (p.toRelay)
        sendto(back_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<sockaddr*>(&relay), sizeof relay);
      else if (haveClient)
        sendto(front_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
      ++forwarded_;
      due.erase(due.begin());
    }
  }
}

}  // namespace testing_support
