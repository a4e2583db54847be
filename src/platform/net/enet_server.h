#pragma once
// The relay's side of ENet/UDP: the room service's peers on one local UDP port. The network
// work (ENet, the sockets, the batching) is that of `threads` ENet hosts on the shared port
// (platform/net/enet_worker.h), served by as many network threads as the peers need, up to
// one a host (platform/net/network_thread.h); the room service runs on
// the thread that calls Poll, and every message to or from a room passes through it, so the
// rooms, their trust rules and the fair-use budgets are those of a single thread. What the
// service sends is held on this thread for a few milliseconds (the batch window), handed to
// the network threads in one go and then leaves as one batch per peer and channel
// (docs/protocol.md, "On ENet"): a window costs one datagram per peer and one wake-up per
// serving network thread rather than one per message, and the busier the relay the more each
// carries. Under a stream of events the service takes them at most once a poll gap, and while
// a window is open it sleeps until the window ends, so that it is not woken by every round of
// every network thread.
//
// Against hostile links: connect requests are rate-limited per source address, a handshake
// that does not complete within the greeting time-out is reset, a source address holds a
// bounded number of peers (over all the hosts), and a peer whose queued outgoing bytes pass a
// cap (a receiver that does not keep up) is dropped. The queues between the threads are
// bounded: the network threads stop reading while the service is behind.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/enet_worker.h"
#include "platform/net/log_limiter.h"
#include "platform/net/network_thread.h"
#include "platform/net/room_service.h"

namespace network {

// ENet hosts (and so network threads at most) for a relay by default: one per core, at most 8.
int DefaultNetworkThreads();

class EnetServer : private RoomService::Host {
 public:
  struct Config {
    std::string bindAddress = "127.0.0.1";  // an IPv4 address; "0.0.0.0" for every interface
    uint16_t port = 0;                      // 0: any free port (see Port())
    RoomService::Config service;            // its maxUsers also sizes ENet's peer tables
    int threads = 1;                        // ENet hosts, and network threads at most
    // Peers a network thread serves before the next one takes hosts of its own: below it,
    // one thread's wake-up a window serves every host.
    size_t peersPerThread = 128;
    // What the service sends waits at most this long for more to the same peers, so that a
    // peer gets one datagram per window rather than one per message. A room's clients send a
    // tick's updates on one phase of the clock but some milliseconds apart (their frames, the
    // network): a window of 6 ms mostly takes in a whole tick of a room.
    double batchWindow = 0.006;
    // Under a stream of events, Poll takes them at most this often (seconds).
    double leastPollGap = 0.001;
    size_t maxQueuedBytes = 2 << 20;  // per peer; above twice a room's creation cache
    size_t peersPerAddress = 64;      // links from one IP address (players behind one NAT)
    double connectsPerSecond = 2;     // connect requests from one IP:port
    double connectBurst = 8;
  };
  // Seconds; the rooms' time base. The network threads read it too: it must be safe to call
  // from any thread.
  using Clock = std::function<double()>;
  // Called on the thread that calls Poll only.
  using LogSink = std::function<void(const std::string& line)>;

  // Throws std::invalid_argument for an address that is not an IPv4 address and
  // std::runtime_error when the address cannot be bound.
  EnetServer(Config config, Clock clock, LogSink log);
  // Stops the network threads and closes every link (the clients see it closed by the service).
  ~EnetServer() override;
  EnetServer(const EnetServer&) = delete;
  EnetServer& operator=(const EnetServer&) = delete;

  // The port actually bound.
  uint16_t Port() const { return port_; }
  // Handles what the network threads have received (waiting up to `waitMs` for the first of
  // it), runs the service's time-outs and hands what the service sent to the network threads.
  void Poll(int waitMs);

  const RoomService& Service() const { return *service_; }
  size_t LinkCount() const { return links_.size(); }
  WireStats Sent() const;
  // Network threads serving the hosts now.
  int ServingThreads() const { return serving_.load(); }
  // How often each network thread has woken, by thread.
  std::vector<uint64_t> Wakes() const;

 private:
  struct Link {
    size_t worker;  // the network thread whose host has the peer
    uint32_t ip;
  };
  // By peer id, which only grows: a sorted array, looked up for every receiver of every
  // message, and almost always added to at its end.
  using Links = std::vector<std::pair<PeerId, Link>>;
  Links::iterator LinkAt(PeerId id);  // the first at or above `id`
  Link* FindLink(PeerId id);
  void Handle(const EventBatch& batch, const NetEvent& event);
  void OnConnect(size_t worker, const NetEvent& event, std::string_view from);
  void OnReceive(PeerId id, std::string_view bytes);
  void Forget(PeerId id);
  void Post(PeerId id, NetCommand::Kind kind, std::string_view bytes, Supersedes latest = {});
  void PostTo(size_t worker, PeerId id, NetCommand::Kind kind, std::string_view bytes, Supersedes latest = {});
  static ByteSpan Append(CommandBatch& batch, std::string_view bytes);
  void Pending(NetCommand::Kind kind);  // a command waits for the hand-over
  void HandOver();
  void PaceAfterLastPoll();
  void FitThreads();  // as many serving threads as the links need
  void LogOutgoing(PeerId peer, const std::string& bytes);

  // RoomService::Host
  void Send(PeerId peer, std::string bytes, Delivery delivery) override;
  void SendLatest(PeerId peer, std::string bytes, Supersedes latest) override;
  void SendToMany(const std::vector<PeerId>& peers, const std::string& bytes, Delivery delivery,
                  Supersedes latest) override;
  void Close(PeerId peer) override;
  void Log(const std::string& line) override;

  Config config_;
  Clock clock_;
  LogSink log_;
  uint16_t port_ = 0;
  std::unique_ptr<RoomService> service_;
  Links links_;
  std::map<PeerId, std::string> roomOf_;             // names quoted for the log
  std::unordered_map<uint32_t, size_t> perAddress_;  // links by IP address, over every host
  LogLimiter limitedLog_;

  std::atomic<uint64_t> nextPeer_{1};
  EventQueue events_;
  // What the service sent since the last hand-over, by host.
  struct Outgoing {
    CommandBatch batch;
    int fanOut = -1;  // the command of the fan-out under way, if this host has peers in it
  };
  std::vector<Outgoing> outgoing_;
  double handOverAt_ = 0;  // when what waits in outgoing_ goes down; 0: nothing waits
  std::chrono::steady_clock::time_point lastPoll_;
  std::vector<char> wake_;  // by network thread: it serves a host handed something
  std::atomic<int> serving_{1};
  NetworkThread::Hosts workers_;
  std::vector<std::unique_ptr<NetworkThread>> threads_;  // last: they stop first
};

}  // namespace network
