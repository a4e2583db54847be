#pragma once
// A network thread of the relay (platform/net/enet_server.h): it runs the rounds of the ENet
// hosts it serves (platform/net/enet_worker.h) and sleeps until one of their sockets has
// datagrams, one of them has timer work, or the server wakes it for what it handed down.
//
// The hosts share the relay's port from the start (the kernel's spread of the clients over
// them never changes while the relay runs), but the threads that serve them follow the load:
// with `serving` threads, host h is served by thread h % serving, and the others sleep until
// they are needed. A relay whose peers fit one thread then pays one thread's wake-ups a batch
// window, not one per host.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/enet_worker.h"

namespace network {

class NetworkThread {
 public:
  using Clock = std::function<double()>;
  using Hosts = std::vector<std::unique_ptr<EnetWorker>>;

  // `hosts` and `serving` are the server's and outlive the thread; `serving` is at least 1.
  NetworkThread(size_t index, const Hosts& hosts, const std::atomic<int>& serving, EventQueue& events, Clock clock);
  // Stops the thread.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  void Start(const std::string& threadName);
  // For what was posted to its hosts, or for a change of `serving`.
  void Wake();
  // Waits that ended, whatever ended them.
  uint64_t Wakes() const { return wakes_.load(std::memory_order_relaxed); }

 private:
  void Run();
  void Mine(std::vector<EnetWorker*>& hosts) const;  // the hosts this thread serves now
  int WaitMs(const std::vector<EnetWorker*>& hosts, bool receiving) const;
  bool Wait(const std::vector<EnetWorker*>& hosts, bool receiving);  // true: woken by the server
  void Watch(const std::vector<EnetWorker*>& hosts);

  const size_t index_;
  const Hosts& hosts_;
  const std::atomic<int>& serving_;
  EventQueue& events_;
  Clock clock_;
  static constexpr uint64_t kWakeEvent = ~uint64_t{0};  // else a host's index
  static constexpr size_t kMostReady = 16;              // taken a wait; any more, the next one
  int wakeFd_ = -1;
  // The thread's wake-up and its hosts' sockets: a wait costs what is ready, not what is
  // watched, and the set changes only when the thread's hosts do.
  int epollFd_ = -1;
  std::vector<EnetWorker*> watched_;
  std::vector<char> readable_;  // by host index, after a wait
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> wakes_{0};
  std::vector<int> sockets_;  // of the hosts it serves this round
  SharedRound shared_;
};

}  // namespace network
