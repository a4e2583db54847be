#pragma once
// A horde-relay process started for a test: its output (stdout and stderr together) is read
// through a pipe; it is killed if still running when the object goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace relay_test {

class RelayProcess {
 public:
  // The horde-relay built beside this test program (build/src/horde-relay); empty when absent.
  static std::string Binary() { return testing_support::BuiltProgram("horde-relay"); }

  // Starts the relay with the arguments; the environment is this one's without
  // HORDE_SERVER_KEY, plus `serverKey` as HORDE_SERVER_KEY when given.
  RelayProcess(const std::vector<std::string>& args, std::optional<std::string> serverKey = std::nullopt);

  // Reads output until it contains `text`; false when it did not within `seconds`.
  bool WaitForOutput(const std::string& text, double seconds = 3) { return process_.WaitForOutput(text, seconds); }
  // The port of the "listening on HOST:PORT" line; 0 when none came.
  uint16_t WaitForPort(double seconds = 3);
  // Sends a signal.
  void Signal(int signal) { process_.Signal(signal); }
  // The exit code once it has exited; none when it has not within `seconds` (or was killed).
  std::optional<int> WaitForExit(double seconds = 3) { return process_.WaitForExit(seconds); }
  const std::string& Output() const { return process_.Output(); }
  size_t ResidentBytes() const { return process_.ResidentBytes(); }

 private:
  testing_support::ChildProcess process_;
};

// A test of the horde-relay program: skipped where it is not built beside the test program.
class RelayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RelayProcess::Binary().empty()) GTEST_SKIP() << "horde-relay is not built beside this test program";
  }
};

}  // namespace relay_test
