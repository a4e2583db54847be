#pragma once
// A PostgreSQL server of its own for a test program: a new cluster in a temporary folder,
// reached only through a unix socket in that folder, stopped and removed at the end. The
// server refuses to run as root, so under root it runs as the unprivileged user "nobody".
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

class PostgresServer {
 public:
  // The folder of the installed server programs (initdb, pg_ctl, createdb); empty when
  // PostgreSQL is not installed.
  static std::string Programs();
  // The one server of this test program, started at the first call; throws (with the
  // server's own messages) when it cannot start.
  static PostgresServer& Shared();

  // Without `syncToDisk` the server skips its syncs: the tests kill clients, not the server.
  explicit PostgresServer(bool syncToDisk = false);
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Makes an empty database and gives its connection URL; `password`, when given, is
  // written into the URL (the server asks for none).
  std::string NewDatabase(const std::string& password = {});
  // Stops the server at once, as a crash would, and starts it again.
  void Restart();
  // The server's user.
  static constexpr const char* kUser = "horde";

 private:
  // Runs a server program as the server's owner; throws with its output when it fails.
  void RunAsOwner(const std::string& program, const std::vector<std::string>& args);
  void Start();
  void Stop();

  std::string programs_;
  TempDir dir_;
  int port_ = 0;
  bool syncToDisk_;
  int databases_ = 0;
  bool running_ = false;
};

}  // namespace testing_support
