// horde-nickd, the registry service itself: the game registers through it, the names last
// across a restart, and queries that are not plainly a check or an add of an acceptable name
// are refused.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nickname_world.h"
#include "platform/http.h"
#include "profile/info_manager.h"
#include "support/temp_dir.h"

extern char** environ;

namespace nickname_test {
namespace {

// A horde-nickd process on a free port; stopped with SIGTERM when the object goes.
class Nickd {
 public:
  explicit Nickd(const std::string& dataFile) {
    std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" /
                          "horde-nickd").string();
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {binary, "--port", "0", "--data", dataFile};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
    port_ = ReadPort();
  }
  ~Nickd() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    close(out_);
  }
  int Port() const { return port_; }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  // From the line "horde-nickd: listening on 127.0.0.1:PORT".
  int ReadPort() {
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const std::string marker = "listening on 127.0.0.1:";
    while (std::chrono::steady_clock::now() < end && pid_ > 0) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[256];
      ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (size_t at = text.find(marker); at != std::string::npos && text.find(' ', at + marker.size()) != std::string::npos)
        return std::stoi(text.substr(at + marker.size()));
    }
    return 0;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
};

class NickdService : public NicknameWorld {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" /
                                 "horde-nickd"))
      GTEST_SKIP() << "horde-nickd is not built beside this test program";
  }
  std::string DataFile() const { return dir.File("names.txt"); }
  testing_support::TempDir dir;
};

TEST_F(NickdService, GameRegistersThroughItAndNamesLastAcrossARestart) {
  {
    Nickd nickd(DataFile());
    ASSERT_GT(nickd.Port(), 0);
    Start(nickd.Host());
    info->Nick("좀비헌터");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(info->PlayerName, "좀비헌터");
  }
  std::ifstream saved(DataFile());
  std::stringstream lines;
  lines << saved.rdbuf();
  EXPECT_EQ(lines.str(), "좀비헌터\n");
  EXPECT_FALSE(std::filesystem::exists(DataFile() + ".tmp"));

  Nickd again(DataFile());
  ASSERT_GT(again.Port(), 0);
  httplib::Client client("127.0.0.1", again.Port());
  auto post = [&](const std::string& query) { return client.Post(("/rq.php?" + query).c_str(), "POST", "application/x-www-form-urlencoded"); };
  auto taken = post("type=check&name=" + http::EncodeQueryValue("좀비헌터"));
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->body, "exist");
  auto added = post("type=add&name=" + http::EncodeQueryValue("ゾンビ"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->body, "ok");
  auto twice = post("type=add&name=" + http::EncodeQueryValue("ゾンビ"));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->body, "exist");  // the add itself refuses a taken name
}

TEST_F(NickdService, RefusesQueriesThatAreNotOneCheckOrAddOfAnAcceptableName) {
  Nickd nickd(DataFile());
  ASSERT_GT(nickd.Port(), 0);
  httplib::Client client("127.0.0.1", nickd.Port());
  const char* bad[] = {
      "name=abcd",                          // no type
      "type=check",                         // no name
      "type=drop&name=abcd",                // unknown type
      "type=add&name=ab",                   // too short
      "type=add&name=abcdefghijklmno",      // too long
      "type=add&name=two%0Alines",          // would break the one-name-a-line file
      "type=add&name=%5Bred%5D",            // markup
      "type=add&name=%FF%FEbad",            // not UTF-8
      "type=add&name=abcd&name=efgh",       // two names
  };
  for (const char* query : bad) {
    auto res = client.Post((std::string("/rq.php?") + query).c_str(), "POST", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << query;
    EXPECT_EQ(res->status, 400) << query;
  }
  EXPECT_FALSE(std::filesystem::exists(DataFile()));  // nothing was registered
  auto big = client.Post("/rq.php?type=check&name=abcd", std::string(4096, 'x'), "application/x-www-form-urlencoded");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
}

}  // namespace
}  // namespace nickname_test
