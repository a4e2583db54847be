/*
 * Starts the server on port 0, so that the system picks a free one, and reads the chosen number
 * from its output when first asked.
 */
#include "support/nickd_process.h"

#include <regex>

namespace testing_support {
namespace {

std::vector<std::string> WithFreePort(std::vector<std::string> args) {
  args.insert(args.begin(), {"--port", "0"});
  return args;
}

}  // namespace

NickdProcess::NickdProcess(const std::vector<std::string>& args) : process_(Binary(), WithFreePort(args)) {}

int NickdProcess::Port() {
  // After a timeout the port stays 0, so the next call waits again.
  if (port_ == 0 && process_.WaitForOutput(" names)\n", 10)) {
    static const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+) ");
    std::smatch m;
    if (std::regex_search(process_.Output(), m, listening)) port_ = std::stoi(m[1]);
  }
  return port_;
}

}  // namespace testing_support
