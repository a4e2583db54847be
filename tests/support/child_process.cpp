/*
 * Starts a program with its stdout and stderr joined in one pipe and gathers what it writes into a
 * single string. Nothing reads in the background: the pipe is drained only inside the two wait
 * calls, so the collected output grows only while a test waits. Once a wait has reaped the child,
 * the exited flag keeps signals and the destructor away from its pid, which the system may reuse.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace testing_support {
namespace {
using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The pointers refer into the caller's strings, which must stay alive and unchanged until the
// spawn; the null ends the list, as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}
}  // namespace

std::string BuiltProgram(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Two steps up drop the file name and its directory: /b/tests/t looks for /b/src/NAME.
  fs::path program = self.parent_path().parent_path() / "src" / name;
  return fs::exists(program) ? program.string() : std::string();
}

ChildProcess::ChildProcess(const std::string& binary, const std::vector<std::string>& args,
                           const std::optional<std::vector<std::string>>& environment, const std::string& workDir) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copies made on 1 and 2 below lack the
  // flag and survive.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  out_ = fds[0];
  std::vector<std::string> argv = {binary};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env;
  if (environment)
    env = *environment;
  else
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
  auto argp = Pointers(argv);
  auto envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  int failed = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, the pipe could never report end of file.
  close(fds[1]);
  if (failed) {
    close(out_);
    throw std::runtime_error("cannot start " + binary);
  }
}

ChildProcess::~ChildProcess() {
  if (!exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_);
}

// Takes at most one chunk of 4096 bytes; a timeout or end of file leaves the output unchanged.
void ChildProcess::ReadAvailable(int waitMs) {
  pollfd p{out_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return;
  char buffer[4096];
  ssize_t n = read(out_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<size_t>(n));
}

bool ChildProcess::WaitForOutput(const std::string& text, double seconds) {
  auto deadline = After(seconds);
  while (output_.find(text) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    ReadAvailable(10);
  }
  return true;
}

void ChildProcess::Signal(int signal) {
  if (!exited_) kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitForExit(double seconds) {
  auto deadline = After(seconds);
  if (exited_) return exitCode_;
  while (!exited_) {
    int status = 0;
    pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      exited_ = true;
      // Stops at the first read that adds nothing, or at about 1 MiB.
      while (output_.size() < (1u << 20)) {  // the rest of what it wrote
        size_t before = output_.size();
        ReadAvailable(0);
        if (output_.size() == before) break;
      }
      // Death by a signal leaves the code empty, so the caller sees the same result as for a
      // timeout.
      if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
      return exitCode_;
    }
    if (Clock::now() > deadline) return std::nullopt;
    // Reading while waiting keeps a talkative child from blocking on a full pipe and never
    // exiting.
    ReadAvailable(5);
  }
  return std::nullopt;
}

Finished RunToEnd(const std::string& binary, const std::vector<std::string>& args, double seconds,
                  const std::string& workDir) {
  // On a timeout the destructor kills the child, after the output has been copied into the result.
  ChildProcess child(binary, args, std::nullopt, workDir);
  std::optional<int> code = child.WaitForExit(seconds);
  return {code, child.Output()};
}

size_t ChildProcess::ResidentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  // The kernel reports kB: "VmRSS: 2048 kB" gives 2048 * 1024 = 2097152.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

}  // namespace testing_support
