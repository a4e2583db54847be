#include "relay/relay_process.h"

#include <regex>
#include <stdexcept>

extern char** environ;

namespace relay_test {
namespace {

std::string BinaryOrThrow() {
  std::string binary = RelayProcess::Binary();
  if (binary.empty()) throw std::runtime_error("horde-relay is not built beside the tests");
  return binary;
}

std::vector<std::string> Environment(const std::optional<std::string>& serverKey) {
  std::vector<std::string> env;
  // A small quarantine under AddressSanitizer, so that the resident memory the tests read is
  // what the relay holds rather than what the sanitizer keeps of freed blocks.
  std::string asan = "ASAN_OPTIONS=quarantine_size_mb=8";
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      asan = entry + ":quarantine_size_mb=8";
    else if (entry.rfind("HORDE_SERVER_KEY=", 0) != 0)
      env.push_back(entry);
  }
  env.push_back(asan);
  if (serverKey) env.push_back("HORDE_SERVER_KEY=" + *serverKey);
  return env;
}

}  // namespace

RelayProcess::RelayProcess(const std::vector<std::string>& args, std::optional<std::string> serverKey)
    : process_(BinaryOrThrow(), args, Environment(serverKey)) {}

uint16_t RelayProcess::WaitForPort(double seconds) {
  if (!WaitForOutput(" (UDP)", seconds)) return 0;
  std::smatch m;
  static const std::regex listening("listening on [0-9.]+:([0-9]+) ");
  if (!std::regex_search(Output(), m, listening)) return 0;
  return static_cast<uint16_t>(std::stoi(m[1]));
}

}  // namespace relay_test
