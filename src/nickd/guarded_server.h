#pragma once
// The registry's HTTP server. One thread waits on every connection at once and gathers each
// request whole (within the framing limits and a deadline) before a worker thread handles it
// through the routes of an httplib::Server, so idle, slow or oversized clients hold a file
// descriptor and a little memory, never a worker. Connections are bounded per client address
// and in all; answers go out at once (TCP_NODELAY, one write per answer).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace nickd {

struct ServerLimits {
  size_t maxHeaderBytes = 8192;
  size_t maxBodyBytes = 1024;
  // An unfinished request must be complete this long after its connection became ready for
  // it (accepted, or its previous answer sent), however slowly its bytes come.
  std::chrono::milliseconds requestDeadline{3000};
  // A kept-alive connection that sends no byte of a next request for this long is closed.
  std::chrono::milliseconds keepAliveIdle{1000};
  size_t maxConnectionsPerAddress = 32;
  size_t maxConnections = 16384;  // lowered to what the file-descriptor limit allows
  unsigned workers = 8;
};

class GuardedServer {
 public:
  explicit GuardedServer(ServerLimits limits = {});
  ~GuardedServer();
  GuardedServer(const GuardedServer&) = delete;
  GuardedServer& operator=(const GuardedServer&) = delete;

  // Where the requests are routed: register handlers here before serving.
  httplib::Server& Routes();

  // Binds to host:port (port 0: a free one); the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; false when it could not start.
  bool Serve();
  // From any thread, also before Serve has started.
  void Stop();

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace nickd
