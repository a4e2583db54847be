#pragma once
// A program started by a test: its output (stdout and stderr together) is read through a
// pipe; it is killed if still running when the object goes.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A program built beside the test programs (build/src/NAME); empty when absent.
std::string BuiltProgram(const std::string& name);

class ChildProcess {
 public:
  // Starts `binary` with the arguments and `environment` (this process's when none), in
  // `workDir` when one is given; throws when it cannot be started.
  ChildProcess(const std::string& binary, const std::vector<std::string>& args,
               const std::optional<std::vector<std::string>>& environment = std::nullopt,
               const std::string& workDir = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads output until it contains `text`; false when it did not within `seconds`.
  bool WaitForOutput(const std::string& text, double seconds = 3);
  void Signal(int signal);
  // The exit code once it has exited; none when it has not within `seconds` (or was killed).
  std::optional<int> WaitForExit(double seconds = 3);
  const std::string& Output() const { return output_; }
  // Its resident memory in bytes (0 when it cannot be read, e.g. once it has exited).
  size_t ResidentBytes() const;

 private:
  void ReadAvailable(int waitMs);

  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::optional<int> exitCode_;
  std::string output_;
};

struct Finished {
  std::optional<int> exitCode;  // none when it did not end in time
  std::string output;
};

// Runs a program to its end (killing it after `seconds`).
Finished RunToEnd(const std::string& binary, const std::vector<std::string>& args, double seconds,
                  const std::string& workDir = {});

}  // namespace testing_support
