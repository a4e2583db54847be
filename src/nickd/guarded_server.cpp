/*
 * Serves HTTP with one epoll loop and a set of worker threads. The loop accepts, reads and times
 * out connections, and queues one for a worker only when its buffer holds a whole request. The
 * worker runs the routes over that buffer, sends the answer and gives the connection back through
 * a second queue and an eventfd. A connection has one owner at a time: while it is Busy the loop
 * leaves it alone, so its fields need no lock and mutex_ covers just the queues and closing_. Bind
 * comes before Serve, which blocks until Stop.
 */
#include "nickd/guarded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "nickd/request_framing.h"

namespace nickd {
namespace {

using Clock = std::chrono::steady_clock;

// Room for the framing of a chunked body beyond its data; a request needing more is refused.
constexpr size_t kFramingSlack = 4096;
// After a refusal the answer is left this long for the client to read before the close.
constexpr std::chrono::milliseconds kLinger{1000};
// The time a worker may spend waiting for a slow client to take an answer.
constexpr std::chrono::milliseconds kWriteDeadline{5000};
// Limits the epoll wait and spaces the sweeps, so a deadline takes effect slightly late rather
// than to the millisecond.
constexpr std::chrono::milliseconds kTick{50};
constexpr std::chrono::milliseconds kAcceptPause{100};
// File descriptors kept free for the databases and the process itself.
constexpr rlim_t kSpareDescriptors = 64;

// The routes, with the library's handling of one request that is already read whole.
class Router : public httplib::Server {
 public:
  // The subclass exists because process_request is protected in the library. `close` asks for the
  // connection to end after this answer; `closed` reports that it must end.
  bool Handle(httplib::Stream& stream, bool close, bool& closed) {
    return process_request(stream, close, closed, nullptr);
  }
};

// One request's bytes in, its answer gathered into one buffer out.
class FramedStream : public httplib::Stream {
 public:
  // The request is viewed, not copied: the buffer behind it must stay unchanged until the router
  // is done with the stream.
  FramedStream(std::string_view request, int fd, const std::string& ip, int port)
      : in_(request), fd_(fd), ip_(ip), port_(port) {}
  bool is_readable() const override { return !in_.empty(); }
  bool is_writable() const override { return true; }
  // Returns 0 once the request is used up, which reads as end of stream, so a handler cannot run
  // on into the next pipelined request.
  ssize_t read(char* ptr, size_t size) override {
    size_t n = std::min(size, in_.size());
    std::memcpy(ptr, in_.data(), n);
    in_.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }
  // Collecting cannot block, so a slow client is felt only in SendAll, under its deadline.
  ssize_t write(const char* ptr, size_t size) override {
    out_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = ip_;
    port = port_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    ip.clear();
    port = 0;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Describe(addr, &ip, &port);
  }
  socket_t socket() const override { return fd_; }
  const std::string& Answer() const { return out_; }

  // For an address that is neither IPv4 nor IPv6 the text comes out empty and the port keeps the
  // caller's value.
  static void Describe(const sockaddr_storage& addr, std::string* ip, int* port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
      auto& v4 = reinterpret_cast<const sockaddr_in&>(addr);
      inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
      *port = ntohs(v4.sin_port);
    } else if (addr.ss_family == AF_INET6) {
      auto& v6 = reinterpret_cast<const sockaddr_in6&>(addr);
      inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
      *port = ntohs(v6.sin6_port);
    }
    *ip = text;
  }

 private:
  std::string_view in_;
  int fd_;
  std::string ip_;
  int port_;
  std::string out_;
};

// Sends all of `data` on a non-blocking socket, waiting for room up to the deadline.
bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
  while (!data.empty()) {
    // MSG_NOSIGNAL makes a vanished client an ordinary error; otherwise SIGPIPE would by default
    // end the process.
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // Worked out from the fixed deadline each time the socket is full, so a client taking a few
    // bytes at a time gains no extra time. A deadline already reached means: send what fits now
    // and do not wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLOUT, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
  }
  return true;
}

// Written by hand because a refused request never reaches the router. The length follows the body:
// 7 for "invalid", 9 for "too large".
std::string Refusal(int status) {
  const char* reason = status == 413   ? "Payload Too Large"
                       : status == 431 ? "Request Header Fields Too Large"
                                       : "Bad Request";
  const char* body = status == 400 ? "invalid" : "too large";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(std::strlen(body)) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Raises the soft file-descriptor limit to the hard one; the limit in force.
rlim_t RaiseDescriptorLimit() {
  rlimit limit{};
  // An unreadable limit is taken as 1024, which leaves room for 960 connections after the spare
  // descriptors.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    // Changed in a copy, so that when the system refuses, the value returned is still the one in
    // force.
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur;
}

}  // namespace

class GuardedServer::Loop {
 public:
  explicit Loop(ServerLimits limits) : limits_(limits) {
    rlim_t descriptors = RaiseDescriptorLimit();
    // The subtraction is unsigned: a limit of 50 would wrap to a huge number, so anything up to
    // the spare count yields 1 instead.
    size_t usable = descriptors > kSpareDescriptors ? static_cast<size_t>(descriptors - kSpareDescriptors) : 1;
    limits_.maxConnections = std::min(limits_.maxConnections, usable);
    // With no workers, requests would queue without ever being answered, so 0 selects the
    // library's default count.
    if (limits_.workers == 0) limits_.workers = CPPHTTPLIB_THREAD_POOL_COUNT;
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  }
  // Serve closes the epoll descriptor and the connections itself; these two exist even if it never
  // ran.
  ~Loop() {
    if (listen_ >= 0) close(listen_);
    if (wake_ >= 0) close(wake_);
  }

  Router router;

  // Returns the port in use, or -1 when no address of the host could be bound.
  int Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    // Stops at the first address that both binds and listens; the server has a single listening
    // socket.
    for (addrinfo* a = found; a && listen_ < 0; a = a->ai_next) {
      int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd < 0) continue;
      int yes = 1;
      // Lets a restarted server bind again while old connections on the port are still in
      // TIME_WAIT.
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
      if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0)
        listen_ = fd;
      else
        close(fd);
    }
    freeaddrinfo(found);
    if (listen_ < 0) return -1;
    sockaddr_storage bound{};
    socklen_t len = sizeof(bound);
    // Asked back from the system because port 0 means that it picks a free one.
    getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &len);
    std::string ip;
    int boundPort = 0;
    FramedStream::Describe(bound, &ip, &boundPort);
    return boundPort;
  }

  bool Serve() {
    if (listen_ < 0 || wake_ < 0) return false;
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) return false;
    Watch(listen_, EPOLLIN);
    Watch(wake_, EPOLLIN);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < limits_.workers; ++i) workers.emplace_back([this] { Work(); });
    Run();
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that a worker about to sleep cannot miss it between testing the
      // condition and waiting.
      closing_ = true;
    }
    ready_.notify_all();
    // Workers hold plain pointers into connections_, so they must be gone before the sockets and
    // entries are.
    for (auto& w : workers) w.join();
    for (auto& [fd, c] : connections_) close(fd);
    connections_.clear();
    close(epoll_);
    return true;
  }

  // Just an atomic store and a write, so another thread can call it while Serve blocks. The flag
  // is not reset: a Stop before Serve makes Serve return at once.
  void Stop() {
    stopping_ = true;
    uint64_t one = 1;
    if (wake_ >= 0 && ::write(wake_, &one, sizeof(one)) < 0) {
      // A full counter already wakes the loop.
    }
  }

 private:
  // Reading goes to Busy when a request is whole and back once it is answered, or to Lingering
  // when it is refused, which ends in a close.
  enum class State { Reading, Busy, Lingering };
  struct Connection {
    int fd = -1;
    std::string ip;
    int port = 0;
    // Bytes read but not yet answered; may hold several requests or the start of the next one.
    std::string received;
    // When Sweep closes the connection: the end of the request, idle or linger time, by state. Not
    // looked at while Busy.
    Clock::time_point deadline;
    State state = State::Reading;
    bool peerDone = false;  // the client has closed its side
    bool finished = false;  // a worker decided to close it
  };

  void Watch(int fd, uint32_t events) {
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    // Modify first, add if that fails: the same call then serves a descriptor still watched, as in
    // Refuse, and one taken out by Dispatch.
    if (epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &e) != 0) epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  }
  void Unwatch(int fd) { epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr); }

  size_t ReadCap() const { return limits_.maxHeaderBytes + limits_.maxBodyBytes + kFramingSlack; }

  void Run() {
    std::vector<epoll_event> events(256);
    Clock::time_point lastSweep = Clock::now();
    while (!stopping_) {
      int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), static_cast<int>(kTick.count()));
      for (int i = 0; i < n && !stopping_; ++i) {
        // Events carry the descriptor and not a pointer, because an earlier event of the same
        // batch may have destroyed the connection.
        int fd = events[i].data.fd;
        if (fd == listen_)
          Accept();
        else if (fd == wake_)
          TakeBack();
        else if (auto it = connections_.find(fd); it != connections_.end())
          OnEvent(*it->second, events[i].events);
      }
      Clock::time_point now = Clock::now();
      if (acceptPaused_ && now >= acceptAgain_) {
        acceptPaused_ = false;
        Watch(listen_, EPOLLIN);
      }
      // Sweeping walks all connections, so it is tied to the clock and not to each batch of
      // events.
      if (now - lastSweep >= kTick) {
        Sweep(now);
        lastSweep = now;
      }
    }
  }

  void Accept() {
    for (;;) {
      sockaddr_storage peer{};
      socklen_t len = sizeof(peer);
      int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // The client left before it was accepted, or a signal came in: neither says anything about
        // the next one waiting.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          // Out of descriptors or memory: stop accepting for a moment rather than spin.
          Unwatch(listen_);
          acceptPaused_ = true;
          acceptAgain_ = Clock::now() + kAcceptPause;
        }
        return;
      }
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      FramedStream::Describe(peer, &c->ip, &c->port);
      size_t& fromThere = perAddress_[c->ip];
      if (connections_.size() >= limits_.maxConnections || fromThere >= limits_.maxConnectionsPerAddress) {
        // The lookup above created an entry with count 0; without this, each refused new address
        // would leave one behind.
        if (fromThere == 0) perAddress_.erase(c->ip);
        close(fd);
        continue;
      }
      ++fromThere;
      int yes = 1;
      // Sends small answers at once instead of letting Nagle's algorithm hold them back.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
      // Starts at the accept, so a client that connects and stays silent is closed as well.
      c->deadline = Clock::now() + limits_.requestDeadline;
      Watch(fd, EPOLLIN | EPOLLRDHUP);
      connections_.emplace(fd, std::move(c));
    }
  }

  void OnEvent(Connection& c, uint32_t events) {
    if (c.state == State::Lingering) return Close(c);  // the client is gone or done
    if (c.state != State::Reading) return;
    if (events & EPOLLERR) return Close(c);
    // A hang-up is read too: a whole request may have arrived before it, and recv reports the end
    // after the data.
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) Receive(c);
  }

  // Reads what has come, never more than one request may need, and moves the request on.
  void Receive(Connection& c) {
    bool wasIdle = c.received.empty();
    char chunk[16384];
    while (c.received.size() < ReadCap()) {
      // The last read is cut to the room left, so the buffer never grows past ReadCap.
      ssize_t n = recv(c.fd, chunk, std::min(sizeof(chunk), ReadCap() - c.received.size()), 0);
      if (n > 0) {
        c.received.append(chunk, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // Not closed yet: a client may shut its sending side after a complete request and still wait
      // for the answer.
      if (n == 0)
        c.peerDone = true;
      else if (errno != EAGAIN && errno != EWOULDBLOCK)
        return Close(c);
      break;
    }
    // The first byte of a kept-alive connection's next request starts that request's clock.
    if (wasIdle && !c.received.empty()) c.deadline = Clock::now() + limits_.requestDeadline;
    Advance(c);
  }

  void Advance(Connection& c) {
    Framing f = FrameRequest(c.received, {limits_.maxHeaderBytes, limits_.maxBodyBytes});
    // A full buffer is read no further, so the request could never become whole; waiting would
    // only have the unread bytes wake the loop again and again.
    if (f.kind == Framing::Kind::Incomplete && c.received.size() >= ReadCap()) f = {Framing::Kind::Refused, 0, 413};
    switch (f.kind) {
      case Framing::Kind::Complete:
        return Dispatch(c);
      case Framing::Kind::Refused:
        return Refuse(c, f.status);
      case Framing::Kind::Incomplete:
        if (c.peerDone) Close(c);
        return;
    }
  }

  void Dispatch(Connection& c) {
    // Bytes arriving while a worker has the connection would otherwise keep waking the loop for
    // nothing.
    Unwatch(c.fd);
    // Must precede the push: from then on the connection is the worker's.
    c.state = State::Busy;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(&c);
    }
    ready_.notify_one();
  }

  // Answers a request that cannot be taken and closes the connection once the client has had
  // time to read the answer, reading nothing more of what it sends.
  void Refuse(Connection& c, int status) {
    // The deadline is now, so this never waits: the loop thread has the other connections to
    // serve.
    SendAll(c.fd, Refusal(status), Clock::now());
    // Ends the answer but keeps the socket open. Closing with unread input can send a reset, which
    // may cost the client the answer.
    shutdown(c.fd, SHUT_WR);
    c.state = State::Lingering;
    c.received.clear();
    c.received.shrink_to_fit();
    c.deadline = Clock::now() + kLinger;
    // Without EPOLLIN, whatever the client goes on sending does not wake the loop.
    Watch(c.fd, EPOLLRDHUP);
  }

  void Sweep(Clock::time_point now) {
    // Collected first because Close erases from the map being walked.
    std::vector<Connection*> late;
    for (auto& [fd, c] : connections_)
      if (c->state != State::Busy && now >= c->deadline) late.push_back(c.get());
    for (Connection* c : late) Close(*c);
  }

  // The caller must not touch c afterwards. Unwatching comes before close, while the descriptor
  // number still means this socket.
  void Close(Connection& c) {
    Unwatch(c.fd);
    close(c.fd);
    auto it = perAddress_.find(c.ip);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
    connections_.erase(c.fd);  // destroys c
  }

  // Connections the workers have answered come back here.
  void TakeBack() {
    // Resets the counter before the queue is taken. The other way round, a connection returned
    // between the two steps would lose its wake-up. One read may stand for several returns, so the
    // whole queue is emptied.
    uint64_t count = 0;
    if (::read(wake_, &count, sizeof(count)) < 0) {
      // Nothing to take: another wake-up took it.
    }
    std::deque<Connection*> back;
    {
      std::lock_guard lock(mutex_);
      back.swap(returned_);
    }
    for (Connection* c : back) {
      if (c->finished) {
        Close(*c);
        continue;
      }
      c->state = State::Reading;
      // With nothing left over the client gets the idle time; with part of a next request in the
      // buffer, that request's clock starts.
      c->deadline = Clock::now() + (c->received.empty() ? limits_.keepAliveIdle : limits_.requestDeadline);
      Watch(c->fd, EPOLLIN | EPOLLRDHUP);
      // Looks at the leftover bytes right away, since no new event may come for them; a refusal
      // the worker ran into is sent from here.
      Advance(*c);
    }
  }

  void Work() {
    for (;;) {
      Connection* c = nullptr;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        // Tests the queue and not closing_, so requests already queued are still answered during a
        // stop.
        if (queue_.empty()) return;
        c = queue_.front();
        queue_.pop_front();
      }
      Answer(*c);
      {
        std::lock_guard lock(mutex_);
        returned_.push_back(c);
      }
      uint64_t one = 1;
      if (::write(wake_, &one, sizeof(one)) < 0) {
        // A full counter already wakes the loop.
      }
    }
  }

  // Answers every whole request the connection holds (pipelined ones too).
  void Answer(Connection& c) {
    for (;;) {
      Framing f = FrameRequest(c.received, {limits_.maxHeaderBytes, limits_.maxBodyBytes});
      // An incomplete or refused request is left in the buffer for the loop, which alone waits,
      // refuses and closes.
      if (f.kind != Framing::Kind::Complete) return;
      FramedStream stream(std::string_view(c.received).substr(0, f.length), c.fd, c.ip, c.port);
      bool closed = false;
      router.Handle(stream, c.peerDone, closed);
      // Only after Handle, since the stream reads straight from this buffer; the gathered answer
      // is separate and stays valid.
      c.received.erase(0, f.length);
      if (!SendAll(c.fd, stream.Answer(), Clock::now() + kWriteDeadline) || closed || c.peerDone) {
        c.finished = true;
        return;
      }
    }
  }

  ServerLimits limits_;
  int listen_ = -1;
  int wake_ = -1;
  int epoll_ = -1;
  std::atomic<bool> stopping_{false};
  bool acceptPaused_ = false;
  Clock::time_point acceptAgain_;
  std::map<int, std::unique_ptr<Connection>> connections_;
  // Open connections by client address; an address with none has no entry.
  std::map<std::string, size_t> perAddress_;

  // Guards queue_, returned_ and closing_. The members above are not shared under it: past the
  // start, workers only read limits_, wake_ and the router.
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Connection*> queue_;     // whole requests waiting for a worker
  std::deque<Connection*> returned_;  // answered, back to the loop
  bool closing_ = false;
};

GuardedServer::GuardedServer(ServerLimits limits) : loop_(std::make_unique<Loop>(limits)) {}
// Defaulted here, where Loop is a complete type, as the unique_ptr needs it to destroy one.
GuardedServer::~GuardedServer() = default;
// Routes are to be added before Serve: the workers use the router at the same time without a lock.
httplib::Server& GuardedServer::Routes() { return loop_->router; }
int GuardedServer::Bind(const std::string& host, int port) { return loop_->Bind(host, port); }
bool GuardedServer::Serve() { return loop_->Serve(); }
void GuardedServer::Stop() { loop_->Stop(); }

}  // namespace nickd
