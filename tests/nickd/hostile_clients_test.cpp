// horde-nickd under hostile clients, as a process on loopback: a chunked body far over the
// limit, a thousand idle and half-sent connections while honest requests come, connections
// beyond the bound of one address, and a thousand requests on one kept-alive connection.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/nickd_process.h"
#include "support/temp_dir.h"

namespace nickd_test {
namespace {

using Clock = std::chrono::steady_clock;
using testing_support::NickdProcess;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A raw TCP connection to the registry from a chosen loopback address.
class Connection {
 public:
  Connection(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    int yes = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    connected_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0 &&
                 connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof(server)) == 0;
  }
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connected() const { return connected_; }
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // True when the server has closed the connection within `seconds` (nothing read counts).
  bool ClosedByServer(double seconds) {
    char byte;
    for (auto start = Clock::now(); SecondsSince(start) < seconds;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = recv(fd_, &byte, 1, 0);
      if (n <= 0) return true;
    }
    return false;
  }
  // One answer: its status and body; status 0 when none came whole within `seconds`.
  std::pair<int, std::string> Answer(double seconds = 5) {
    auto start = Clock::now();
    for (;;) {
      size_t end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        size_t length = 0;
        size_t at = buffer_.find("Content-Length: ");
        if (at != std::string::npos && at < end) length = std::stoul(buffer_.substr(at + 16));
        if (buffer_.size() >= end + 4 + length) {
          int status = std::stoi(buffer_.substr(9, 3));
          std::string body = buffer_.substr(end + 4, length);
          buffer_.erase(0, end + 4 + length);
          return {status, body};
        }
      }
      double left = seconds - SecondsSince(start);
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) return {0, ""};
      char chunk[4096];
      ssize_t n = recv(fd_, chunk, sizeof(chunk), 0);
      if (n <= 0) return {0, ""};
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string buffer_;
};

std::string Request(const std::string& name, bool keepAlive = true) {
  return "POST /rq.php?type=check&name=" + name + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         (keepAlive ? "" : "Connection: close\r\n") +
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4\r\n\r\nPOST";
}

class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    if (NickdProcess::Binary().empty()) GTEST_SKIP() << "horde-nickd is not built beside this test program";
    // A thousand connections and more on this side too.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    ASSERT_GE(limit.rlim_cur, 2200u) << "the file-descriptor limit is too low for the test";
    nickd = std::make_unique<NickdProcess>(std::vector<std::string>{"--db", dir.File("names.sqlite")});
    port = nickd->Port();
    ASSERT_GT(port, 0) << nickd->Process().Output();
  }
  // An honest request on a connection of its own: its answer's body ("" when none came).
  std::string Honest(const std::string& name, double seconds = 5) {
    Connection c(port);
    if (!c.Connected() || !c.Send(Request(name, false))) return "";
    return c.Answer(seconds).second;
  }

  testing_support::TempDir dir;
  std::unique_ptr<NickdProcess> nickd;
  int port = 0;
};

TEST_F(HostileClients, AChunkedBodyOverTheLimitIsRefusedWithoutBeingRead) {
  size_t before = nickd->Process().ResidentBytes();
  Connection c(port);
  ASSERT_TRUE(c.Connected());
  ASSERT_TRUE(
      c.Send("POST /rq.php?type=check&name=abcd HTTP/1.1\r\nHost: 127.0.0.1\r\n"
             "Transfer-Encoding: chunked\r\n\r\n"));
  // 64 MB in chunks of 64 KB, sent from a thread of its own while the answer is awaited.
  const size_t chunk = 64 * 1024, total = 64 * 1024 * 1024;
  std::atomic<size_t> sent{0};
  std::thread sender([&] {
    char size[16];
    std::snprintf(size, sizeof(size), "%zx\r\n", chunk);
    std::string piece = size + std::string(chunk, 'x') + "\r\n";
    while (sent < total && c.Send(piece)) sent += chunk;
    if (sent >= total) c.Send("0\r\n\r\n");
  });
  auto [status, body] = c.Answer(10);
  size_t during = nickd->Process().ResidentBytes();
  sender.join();
  EXPECT_EQ(status, 413);
  EXPECT_LT(sent.load(), total) << "the server took the whole body";
  EXPECT_LT(during, before + 16 * 1024 * 1024) << "resident before " << before << ", during " << during;
  std::printf("chunked attack: %zu of %zu bytes sent before the refusal; resident %zu -> %zu KB\n", sent.load(), total,
              before / 1024, during / 1024);
  EXPECT_EQ(Honest("abcd"), "free") << "and it goes on serving";
}

TEST_F(HostileClients, AThousandIdleConnectionsLeaveHonestRequestsAnswered) {
  // From 40 other loopback addresses, 25 each: half send nothing, half an unfinished request.
  std::vector<std::unique_ptr<Connection>> idle;
  for (int i = 0; i < 1000; ++i) {
    std::string from = "127.0.1." + std::to_string(1 + i % 40);
    idle.push_back(std::make_unique<Connection>(port, from.c_str()));
    ASSERT_TRUE(idle.back()->Connected()) << i;
    if (i % 2) {
      ASSERT_TRUE(idle.back()->Send("POST /rq.php?type=check&name=ab"));
    }
  }
  auto start = Clock::now();
  std::atomic<int> answered{0};
  std::vector<std::thread> honest;
  for (int t = 0; t < 4; ++t)
    honest.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) answered += Honest("honest" + std::to_string(t * 50 + i), 3) == "free";
    });
  for (auto& t : honest) t.join();
  double took = SecondsSince(start);
  std::printf("idle attack: %d of 200 honest requests answered in %.2f s beside 1000 idle connections\n",
              answered.load(), took);
  EXPECT_EQ(answered, 200);
  EXPECT_LT(took, 10);
  // The unfinished and the idle ones are let go within a few seconds, not held.
  start = Clock::now();
  int closed = 0;
  for (auto& c : idle) closed += c->ClosedByServer(8 - SecondsSince(start));
  std::printf("idle attack: %d of 1000 idle connections closed by the server after %.2f s\n", closed,
              SecondsSince(start) + took);
  EXPECT_EQ(closed, 1000);
}

TEST_F(HostileClients, ConnectionsBeyondTheBoundOfOneAddressAreClosedAtOnce) {
  std::vector<std::unique_ptr<Connection>> many;
  for (int i = 0; i < 100; ++i) many.push_back(std::make_unique<Connection>(port, "127.0.0.3"));
  int refused = 0;
  for (auto& c : many) refused += c->ClosedByServer(0.05);
  EXPECT_GE(refused, 50);
  EXPECT_LE(refused, 90);
  EXPECT_EQ(Honest("other1"), "free") << "another address is served";
}

TEST_F(HostileClients, AThousandRequestsOnOneKeptAliveConnectionTakeUnderTwoSeconds) {
  Connection c(port);
  ASSERT_TRUE(c.Connected());
  auto start = Clock::now();
  int answered = 0;
  for (int i = 0; i < 1000 && SecondsSince(start) < 10; ++i) {
    if (!c.Send(Request("alive" + std::to_string(i)))) break;
    answered += c.Answer().second == "free";
  }
  double took = SecondsSince(start);
  std::printf("keep-alive: %d of 1000 checks answered on one connection in %.3f s\n", answered, took);
  EXPECT_EQ(answered, 1000) << "the connection stayed open";
  EXPECT_LT(took, 2);
}

}  // namespace
}  // namespace nickd_test
