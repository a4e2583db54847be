#pragma once
// Local servers for the HTTP client's tests, on free loopback ports.
#include <httplib.h>

#include <cstdint>
#include <string>
#include <thread>

namespace http_test {

// A cpp-httplib server running on its own thread; stopped and joined when the object goes.
class LocalServer {
 public:
  explicit LocalServer(httplib::Server& server);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  std::string Url(const std::string& path) const;
  uint16_t Port() const { return port_; }

 private:
  httplib::Server& server_;
  uint16_t port_ = 0;
  bool https_ = false;
  std::thread thread_;
};

// A socket that listens but never accepts: connects succeed, no answer ever comes.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// A loopback port on which nothing listens.
uint16_t ClosedPort();

// A self-signed certificate for 127.0.0.1 with its key, written as PEM files.
struct SelfSignedCertificate {
  explicit SelfSignedCertificate(const std::string& dir);
  std::string certFile;
  std::string keyFile;
};

}  // namespace http_test
