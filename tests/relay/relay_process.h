#pragma once
// A horde-relay process started for a test: its output (stdout and stderr together) is read
// through a pipe; it is killed if still running when the object goes.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relay_test {

class RelayProcess {
 public:
  // The horde-relay built beside this test program (build/src/horde-relay); empty when absent.
  static std::string Binary();

  // Starts the relay with the arguments; the environment is this one's without
  // HORDE_SERVER_KEY, plus `serverKey` as HORDE_SERVER_KEY when given.
  RelayProcess(const std::vector<std::string>& args, std::optional<std::string> serverKey = std::nullopt);
  ~RelayProcess();
  RelayProcess(const RelayProcess&) = delete;
  RelayProcess& operator=(const RelayProcess&) = delete;

  // Reads output until it contains `text`; false when it did not within `seconds`.
  bool WaitForOutput(const std::string& text, double seconds = 3);
  // The port of the "listening on HOST:PORT" line; 0 when none came.
  uint16_t WaitForPort(double seconds = 3);
  // Sends a signal.
  void Signal(int signal);
  // The exit code once it has exited; none when it has not within `seconds` (or was killed).
  std::optional<int> WaitForExit(double seconds = 3);
  const std::string& Output() const { return output_; }
  // Its resident memory in bytes (0 when it cannot be read).
  size_t ResidentBytes() const;

 private:
  void ReadAvailable(int waitMs);

  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string output_;
};

}  // namespace relay_test
