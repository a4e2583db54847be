#pragma once
// One ENet host of the relay (platform/net/enet_server.h) on the relay's UDP port, which
// several hosts share (SO_REUSEPORT: the kernel hands each client's datagrams to one host by a
// hash of its address, always the same one while the relay runs). It keeps the links of its
// peers and does all the ENet and socket work for them: what the server hands down in one go
// (a batch window's worth, enet_server.h) leaves as one batch per peer and channel at the end
// of the round. A host has no thread of its own: a network thread (network_thread.h) runs its
// rounds, and which one may change while the relay runs; the room service runs on the
// server's thread. They meet through queues: events go up (connects, packets, disconnects,
// lines for the log), commands come down (messages to hold or send, closes).
//
// Against hostile links, per host: connect requests are rate-limited per source address (a
// source always reaches the same host), a handshake that does not complete within the
// greeting time-out is reset, and a peer whose queued outgoing bytes pass a cap is dropped.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/handoff_queue.h"
#include "platform/net/log_limiter.h"
#include "platform/net/rate_budget.h"
#include "platform/net/room.h"
#include "platform/net/stream_baselines.h"
#include "platform/net/transport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace network {

// What an ENet host has put on the wire: UDP payload bytes and datagrams.
struct WireStats {
  uint64_t bytes = 0;
  uint64_t datagrams = 0;
};

// A span of a batch's bytes.
struct ByteSpan {
  uint32_t offset = 0;
  uint32_t length = 0;
};

struct NetEvent {
  enum class Kind {
    Connect,     // `text`: the peer's address; `ip`: its IPv4 address
    Receive,     // `text`: one packet as it arrived
    Disconnect,  // the link has gone
    Stalled,     // dropped: more bytes queued for it than the cap
    Log,         // `text`: a line for the operator's log
  };
  Kind kind;
  PeerId peer = 0;
  uint32_t ip = 0;
  ByteSpan text;
};

// Events of one worker in order, their texts in one buffer: the threads hand over a few
// allocations a round rather than one a packet.
struct EventBatch {
  size_t from = 0;  // the index of the worker that sent it
  std::vector<NetEvent> events;
  std::string bytes;
  std::string_view Text(const NetEvent& e) const {
    return std::string_view(bytes).substr(e.text.offset, e.text.length);
  }
};

struct NetCommand {
  enum class Kind {
    Reliable,    // held for the round's flush, in order
    Unreliable,  // held for the round's flush; may supersede a held one (`latest`)
    Now,         // unreliable, on the wire at once
    Close,       // after what is held, the link is closed
  };
  Kind kind;
  uint32_t first = 0;  // its peers: `peers[first, first + count)` of its batch
  uint32_t count = 0;
  ByteSpan message;  // in the batch's bytes, shared by every peer of a fan-out
  Supersedes latest;
  // A state update's message decoded, when the server did: once for every host it goes to.
  std::shared_ptr<const DecodedState> state;
};

// Commands in order, with the peers they go to and their messages.
struct CommandBatch {
  std::vector<NetCommand> commands;
  std::vector<PeerId> peers;
  std::string bytes;
  std::string_view Message(const NetCommand& c) const {
    return std::string_view(bytes).substr(c.message.offset, c.message.length);
  }
};

using EventQueue = HandoffQueue<EventBatch>;
using CommandQueue = HandoffQueue<CommandBatch>;

// What the hosts one network thread serves share in a round (network_thread.h): their
// events, which go up together once all have had it.
struct SharedRound {
  std::vector<EventBatch> events;
  size_t eventItems = 0;
  size_t eventBytes = 0;
};

class EnetWorker {
 public:
  struct Config {
    std::string bindAddress;   // an IPv4 address
    uint16_t port = 0;         // bound with SO_REUSEPORT, shared with the server's other hosts
    bool reservePort = false;  // the first host: the port must be free (0: any free one)
    size_t index = 0;          // among the server's workers; its events carry it
    size_t slots = 0;          // ENet's peer table
    size_t maxQueuedBytes = 0;
    size_t peersPerAddress = 64;
    double connectsPerSecond = 2;
    double connectBurst = 8;
    double greetingTimeout = 2;
  };
  using Clock = std::function<double()>;

  // Binds the host; throws std::runtime_error when it cannot. `nextPeer` numbers the peers of
  // every worker of the server.
  EnetWorker(const Config& config, Clock clock, std::atomic<uint64_t>& nextPeer);
  // Closes every link; no thread may be running its rounds any more.
  ~EnetWorker();
  EnetWorker(const EnetWorker&) = delete;
  EnetWorker& operator=(const EnetWorker&) = delete;

  uint16_t Port() const { return port_; }
  int Socket() const;
  size_t Index() const { return config_.index; }
  // Commands for this worker's peers, in order, for its next round; the caller wakes the
  // thread that serves it.
  void Post(CommandBatch batch);
  // Its command queue is beyond its bound: it does not keep up.
  bool Behind() const { return commands_.Full(); }
  WireStats Sent() const { return {sentBytes_.load(), sentDatagrams_.load()}; }

  // One round on the calling thread: what the server handed down, what arrived (`readable`:
  // the socket has datagrams), ENet's timers, then the flush; nothing at all when none of
  // them has work, so that a host whose peers are quiet costs its thread nothing. Rounds of
  // one host never overlap, whichever threads call them. `receiving`: the server keeps up.
  // The round's events are added to `shared`, which goes up once all the thread's hosts have
  // had their round.
  void Round(bool readable, bool receiving, SharedRound& shared);
  // Seconds on the clock at which the host has timer work (a retransmit, a handshake under way
  // or to sweep; it sends no probes of its own); infinity when it has none, the past when its
  // last round stopped at its bound with more to read.
  double DueAt() const { return dueAt_.load(std::memory_order_relaxed); }

 private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  struct Link;
  friend int InterceptConnect(_ENetHost* host, _ENetEvent* event);
  double NextDue(double now) const;
  bool Service();
  void Handle(const _ENetEvent& event);
  void Apply(std::vector<CommandBatch>& batches);
  void Apply(const NetCommand& command, HeldMessage message, Link& link);
  bool AdmitConnect(uint32_t ip, uint16_t port);
  void OnConnect(_ENetPeer* peer, uint32_t word);
  void OnReceive(_ENetPeer* peer, std::string_view bytes);
  void OnDisconnect(_ENetPeer* peer);
  void FlushHeld(bool serviced);  // `serviced`: ENet may owe acknowledgements
  void FlushLink(Link& link);
  void ResetStalledHandshakes(double now);
  void Up(NetEvent::Kind kind, PeerId peer, uint32_t ip = 0, std::string_view text = {});

  Config config_;
  Clock clock_;
  std::atomic<uint64_t>& nextPeer_;
  CommandQueue commands_;
  _ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  std::atomic<uint64_t> sentBytes_{0}, sentDatagrams_{0};
  std::atomic<double> dueAt_{0};  // the first round services the host

  // Held by the thread running a round; what follows is the rounds' own.
  std::mutex serving_;
  std::unordered_map<PeerId, std::unique_ptr<Link>> links_;
  EventBatch up_;  // events of this round, handed to the thread's at its end
  // What the links hold points into these: they go once the round's flush has sent it.
  std::deque<CommandBatch> held_;
  std::vector<PeerId> holding_;  // the links that hold something
  // A link's unreliable messages while it flushes, the stream batches it makes of them, and
  // what then goes.
  std::vector<HeldMessage> flushing_;
  StreamBatches streamBatches_;
  std::vector<std::string_view> sending_;
  double nextHandshakeSweep_ = 0;
  struct Source {
    RateBudget connects;
    double lastSeen;
  };
  std::unordered_map<uint64_t, Source> sources_;  // connect budgets by IP:port
  struct Handshake {
    uint32_t connectId;
    double since;
  };
  std::unordered_map<_ENetPeer*, Handshake> handshakes_;  // peer slots mid-handshake
  LogLimiter limitedLog_;  // lines go up as events, where the server's own limit applies too
};

}  // namespace network
