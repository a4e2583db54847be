#include "platform/net/network_thread.h"

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/net/gathered_sends.h"

namespace network {
namespace {

// Under a stream of datagrams, rounds at least this far apart: each round's pass over the
// peer table then serves every datagram that came meanwhile, not one round per datagram.
constexpr double kLeastRoundSeconds = 0.001;

}  // namespace

NetworkThread::NetworkThread(size_t index, const Hosts& hosts, const std::atomic<int>& serving, EventQueue& events,
                             Clock clock)
    : index_(index), hosts_(hosts), serving_(serving), events_(events), clock_(std::move(clock)) {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  epoll_event wake{EPOLLIN, {.u64 = kWakeEvent}};
  if (wakeFd_ < 0 || epollFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake) != 0) {
    if (wakeFd_ >= 0) close(wakeFd_);
    if (epollFd_ >= 0) close(epollFd_);
    throw std::runtime_error("no event descriptors for a network thread");
  }
  readable_.assign(hosts_.size(), 0);
}

NetworkThread::~NetworkThread() {
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  close(epollFd_);
  close(wakeFd_);
}

void NetworkThread::Start(const std::string& threadName) {
  thread_ = std::thread([this, threadName] {
    pthread_setname_np(pthread_self(), threadName.substr(0, 15).c_str());
    Run();
  });
}

void NetworkThread::Wake() {
  uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void NetworkThread::Run() {
  std::vector<EnetWorker*> watching, mine;
  double lastRound = 0;
  while (!stop_) {
    Mine(watching);
    // While the server has not read what came before, nothing more is read off the sockets:
    // the kernel's buffers then fill and drop, as they would for a single thread that lags.
    bool receiving = !events_.Full();
    bool woken = Wait(watching, receiving);
    if (stop_) break;
    double since = clock_() - lastRound;
    if (!woken && since < kLeastRoundSeconds)  // what the server hands down does not wait
      std::this_thread::sleep_for(std::chrono::duration<double>(kLeastRoundSeconds - since));
    lastRound = clock_();
    // A host that came to this thread during the wait is served now: what the server handed
    // it may have woken this thread already. Its socket is watched from the next wait on.
    Mine(mine);
    if (mine.empty()) continue;
    {
      // The hosts share one port: what they all send leaves together, through one socket, at
      // the end of the round.
      sockets_.clear();
      for (EnetWorker* host : mine) sockets_.push_back(host->Socket());
      enet::GatheredSends gathered(sockets_.front(), sockets_);
      for (EnetWorker* host : mine) host->Round(readable_[host->Index()] != 0, receiving, shared_);
    }
    // One wake-up of the server for what all of them received.
    events_.PushAll(shared_.events, shared_.eventItems, shared_.eventBytes);
    shared_.eventItems = shared_.eventBytes = 0;
  }
}

void NetworkThread::Mine(std::vector<EnetWorker*>& hosts) const {
  auto serving = static_cast<size_t>(std::max(1, serving_.load()));
  hosts.clear();
  for (size_t h = index_; h < hosts_.size() && index_ < serving; h += serving) hosts.push_back(hosts_[h].get());
}

// Until the soonest timer of its hosts (-1: until a datagram comes or the server wakes it).
int NetworkThread::WaitMs(const std::vector<EnetWorker*>& hosts, bool receiving) const {
  double now = clock_();
  double soonest = std::numeric_limits<double>::infinity();
  for (const EnetWorker* host : hosts) soonest = std::min(soonest, host->DueAt());
  int wait = std::isinf(soonest) ? -1 : static_cast<int>(std::ceil(std::max(0.0, soonest - now) * 1000));
  // Not receiving: look again soon whether the server has caught up.
  return receiving || hosts.empty() ? wait : (wait < 0 ? 1 : std::min(wait, 1));
}

// The sockets of `hosts` are watched from now on, and no others.
void NetworkThread::Watch(const std::vector<EnetWorker*>& hosts) {
  if (hosts == watched_) return;
  for (EnetWorker* host : watched_)
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end())
      epoll_ctl(epollFd_, EPOLL_CTL_DEL, host->Socket(), nullptr);
  for (EnetWorker* host : hosts)
    if (std::find(watched_.begin(), watched_.end(), host) == watched_.end()) {
      epoll_event readable{EPOLLIN, {.u64 = host->Index()}};
      epoll_ctl(epollFd_, EPOLL_CTL_ADD, host->Socket(), &readable);
    }
  watched_ = hosts;
}

bool NetworkThread::Wait(const std::vector<EnetWorker*>& hosts, bool receiving) {
  Watch(receiving ? hosts : std::vector<EnetWorker*>{});
  epoll_event ready[kMostReady];
  int n = epoll_wait(epollFd_, ready, static_cast<int>(std::size(ready)), WaitMs(hosts, receiving));
  wakes_.fetch_add(1, std::memory_order_relaxed);
  std::fill(readable_.begin(), readable_.end(), 0);
  bool woken = false;
  for (int i = 0; i < n; ++i) {
    uint64_t what = ready[i].data.u64;
    if (what == kWakeEvent)
      woken = true;
    else if (what < readable_.size())
      readable_[what] = 1;
  }
  if (!woken) return false;
  uint64_t count = 0;
  [[maybe_unused]] auto got = read(wakeFd_, &count, sizeof count);
  return true;
}

}  // namespace network
