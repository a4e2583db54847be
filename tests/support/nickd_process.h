#pragma once
// A horde-nickd process on a free port of 127.0.0.1, killed if still running at the end.
#include <string>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

class NickdProcess {
 public:
  // The horde-nickd built beside the test programs; empty when absent.
  static std::string Binary() { return BuiltProgram("horde-nickd"); }

  // Starts it with "--port 0" and the arguments.
  explicit NickdProcess(const std::vector<std::string>& args);
  // The port of its "listening on" line; 0 when it did not come in time.
  int Port();
  // Its address in the form of the game's nickname host setting.
  std::string Host() { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }
  ChildProcess& Process() { return process_; }

 private:
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace testing_support
