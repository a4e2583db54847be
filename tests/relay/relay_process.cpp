#include "relay/relay_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

extern char** environ;

namespace relay_test {
namespace {
using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

std::string RelayProcess::Binary() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  fs::path relay = self.parent_path().parent_path() / "src" / "horde-relay";
  return fs::exists(relay) ? relay.string() : std::string();
}

RelayProcess::RelayProcess(const std::vector<std::string>& args, std::optional<std::string> serverKey) {
  std::string binary = Binary();
  if (binary.empty()) throw std::runtime_error("horde-relay is not built beside the tests");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  out_ = fds[0];

  std::vector<std::string> env;
  // A small quarantine under AddressSanitizer, so that the resident memory the tests read is
  // what the relay holds rather than what the sanitizer keeps of freed blocks.
  std::string asan = "ASAN_OPTIONS=quarantine_size_mb=8";
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) asan = entry + ":quarantine_size_mb=8";
    else if (entry.rfind("HORDE_SERVER_KEY=", 0) != 0) env.push_back(entry);
  }
  env.push_back(asan);
  if (serverKey) env.push_back("HORDE_SERVER_KEY=" + *serverKey);
  std::vector<std::string> argv = {binary};
  argv.insert(argv.end(), args.begin(), args.end());
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argp = pointers(argv);
  auto envp = pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  int failed = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (failed) {
    close(out_);
    throw std::runtime_error("cannot start " + binary);
  }
}

RelayProcess::~RelayProcess() {
  if (!exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_);
}

size_t RelayProcess::ResidentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

void RelayProcess::ReadAvailable(int waitMs) {
  pollfd p{out_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return;
  char buffer[4096];
  ssize_t n = read(out_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<size_t>(n));
}

bool RelayProcess::WaitForOutput(const std::string& text, double seconds) {
  auto deadline = After(seconds);
  while (output_.find(text) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    ReadAvailable(10);
  }
  return true;
}

uint16_t RelayProcess::WaitForPort(double seconds) {
  if (!WaitForOutput(" (UDP)", seconds)) return 0;
  std::smatch m;
  static const std::regex listening("listening on [0-9.]+:([0-9]+) ");
  if (!std::regex_search(output_, m, listening)) return 0;
  return static_cast<uint16_t>(std::stoi(m[1]));
}

void RelayProcess::Signal(int signal) {
  if (!exited_) kill(pid_, signal);
}

std::optional<int> RelayProcess::WaitForExit(double seconds) {
  auto deadline = After(seconds);
  while (!exited_) {
    int status = 0;
    pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      exited_ = true;
      ReadAvailable(0);
      while (output_.size() < (1u << 20)) {  // the rest of what it wrote
        size_t before = output_.size();
        ReadAvailable(0);
        if (output_.size() == before) break;
      }
      if (!WIFEXITED(status)) return std::nullopt;
      return WEXITSTATUS(status);
    }
    if (Clock::now() > deadline) return std::nullopt;
    ReadAvailable(5);
  }
  return std::nullopt;
}

}  // namespace relay_test
