// horde-nickd as a process: the wire answers, the text file of older versions, two
// processes on one registry, a kill -9 in the middle of registrations, and the password
// kept out of its output.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends.h"
#include "platform/http.h"
#include "support/nickd_process.h"
#include "support/temp_dir.h"

namespace nickd_test {
namespace {

using testing_support::NickdProcess;

// The answer's body to a POST of "/rq.php?QUERY"; "" when there was no answer.
std::string Post(int port, const std::string& query) {
  httplib::Client client("127.0.0.1", port);
  // Two seconds to connect, no microseconds on top.
  client.set_connection_timeout(2, 0);
  auto res = client.Post(("/rq.php?" + query).c_str(), "", "application/x-www-form-urlencoded");
  // The result is false when no response arrived, and the body may be read only after that check.
  // The empty string equals none of the answers the tests look for, so a broken connection counts
  // as neither "ok" nor "exist".
  return res ? res->body : std::string();
}

// Encoding the name lets UTF-8 names and reserved characters such as "&" travel inside the query
// as one value.
std::string Add(int port, const std::string& name) {
  return Post(port, "type=add&name=" + http::EncodeQueryValue(name));
}
std::string Check(int port, const std::string& name) {
  return Post(port, "type=check&name=" + http::EncodeQueryValue(name));
}

// Sends the queries over one client and expects the same 400 and "invalid" for each, then checks
// that the refused adds left nothing behind.
TEST(NickdService, RefusesQueriesThatAreNotOneCheckOrAddOfAnAcceptableName) {
  // Declared before the process so that it is destroyed after it: the directory outlives the
  // object whose database lies in it.
  testing_support::TempDir dir;
  NickdProcess nickd({"--db", dir.File("names.sqlite")});
  int port = nickd.Port();
  // A port of 0 or less means there is nothing to talk to, so the test stops here and shows what
  // the process printed.
  ASSERT_GT(port, 0) << nickd.Process().Output();
  httplib::Client client("127.0.0.1", port);
  const char* bad[] = {
      "name=abcd",                      // no type
      "type=check",                     // no name
      "type=drop&name=abcd",            // unknown type
      "type=add&name=ab",               // too short
      "type=add&name=abcdefghijklmno",  // too long
      "type=add&name=two%0Alines",      // a control character
      "type=add&name=%5Bred%5D",        // markup
      "type=add&name=%FF%FEbad",        // not UTF-8
      "type=add&name=abcd&name=efgh",   // two names
  };
  for (const char* query : bad) {
    auto res = client.Post((std::string("/rq.php?") + query).c_str(), "POST", "application/x-www-form-urlencoded");
    // The response is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(res) << query;
    EXPECT_EQ(res->status, 400) << query;
    EXPECT_EQ(res->body, "invalid") << query;
  }
  // The two names of the last query are both asked for, because an add that took the first or the
  // second of them would show up here.
  for (const char* name : {"abcd", "efgh"}) EXPECT_EQ(Check(port, name), "free");  // nothing was registered
  // The query alone would be acceptable; the 4096-byte body is what earns the 413.
  auto big = client.Post("/rq.php?type=check&name=abcd", std::string(4096, 'x'), "application/x-www-form-urlencoded");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
}

TEST(NickdService, TakesInTheTextFileOfOlderVersionsOnceAndLeavesItAlone) {
  testing_support::TempDir dir;
  std::string text = dir.File("nicknames.txt");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the process reads it. Binary mode keeps the line ends as written.
  std::ofstream(text, std::ios::binary) << "좀비헌터\nalpha\n";
  {
    NickdProcess nickd({"--data", text});
    int port = nickd.Port();
    ASSERT_GT(port, 0) << nickd.Process().Output();
    EXPECT_NE(nickd.Process().Output().find("took in 2 names"), std::string::npos) << nickd.Process().Output();
    EXPECT_EQ(Check(port, "좀비헌터"), "exist");
    EXPECT_EQ(Add(port, "alpha"), "exist");
    // This name goes in after the text file was taken in. It must be in the database on the second
    // start and must not appear in the text file.
    EXPECT_EQ(Add(port, "ゾンビ"), "ok");
    // SIGTERM asks for an orderly stop, which must end with exit code 0 within the 5 seconds. The
    // process has to be gone before the second one opens the same registry.
    nickd.Process().Signal(SIGTERM);
    EXPECT_EQ(nickd.Process().WaitForExit(5), 0);
  }
  // No --db was given, so the database is placed beside the text file, with the extension
  // replaced.
  EXPECT_TRUE(std::filesystem::exists(dir.File("nicknames.sqlite")));
  std::ifstream in(text, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "좀비헌터\nalpha\n");

  NickdProcess again({"--data", text});  // the same command line as before
  int port = again.Port();
  ASSERT_GT(port, 0) << again.Process().Output();
  EXPECT_EQ(again.Process().Output().find("took in"), std::string::npos) << again.Process().Output();
  // Two names from the text file plus the one added over the wire make 3. Taking the file in again
  // would have printed the "took in" message ruled out above.
  EXPECT_NE(again.Process().Output().find("(3 names)"), std::string::npos) << again.Process().Output();
  for (const char* name : {"좀비헌터", "alpha", "ゾンビ"}) EXPECT_EQ(Check(port, name), "exist") << name;
}

TEST(NickdService, RefusesToStartOnATextFileItCannotTakeIn) {
  testing_support::TempDir dir;
  std::string text = dir.File("nicknames.txt");
  std::ofstream(text, std::ios::binary) << "alpha\nb\n";
  NickdProcess nickd({"--data", text});
  // Exit code 1 is for a start that failed; a wrong command line gives 2, as the next test checks.
  EXPECT_EQ(nickd.Process().WaitForExit(10), 1);
  EXPECT_NE(nickd.Process().Output().find("line 2"), std::string::npos) << nickd.Process().Output();
}

TEST(NickdService, RefusesAWrongCommandLineNamingTheArgumentThatWasWrong) {
  testing_support::TempDir dir;
  // Each pair holds the arguments and the one the message must name. With no arguments at all the
  // message names --db.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--data", dir.File("absent.txt")}, "--data"},
      {{"--db", dir.File("names.sqlite"), "--max-names", "0"}, "--max-names"},
      {{"--db", dir.File("names.sqlite"), "--colour", "red"}, "--colour"},
      {{"--db", dir.File("names.sqlite"), "--host"}, "--host"},
      {{}, "--db"},
  };
  for (const auto& [args, named] : cases) {
    SCOPED_TRACE(named);
    NickdProcess nickd(args);
    EXPECT_EQ(nickd.Process().WaitForExit(10), 2);
    const std::string output = nickd.Process().Output();
    // The program's prefix is part of the search, so the argument's name elsewhere in the output,
    // such as in the usage text, is not enough.
    EXPECT_NE(output.find(std::string("horde-nickd: ") + named), std::string::npos) << output;
    EXPECT_NE(output.find("usage:"), std::string::npos) << output;
  }
  // absent.sqlite is where the database for absent.txt would have been put. A mistyped --data path
  // must not leave an empty registry behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("absent.sqlite"))) << "no registry was made for it";
}

using NickdOnEachDatabase = BackendTest;

// Both processes open the same location, so the decision on who gets a name has to be made in the
// database; a lock inside one process could not settle it.
TEST_P(NickdOnEachDatabase, TwoProcessesAddingOneNameAtOnceGiveOneOkAndOneExist) {
  NickdProcess first({"--db", location});
  NickdProcess second({"--db", location});
  const int ports[] = {first.Port(), second.Port()};
  ASSERT_GT(ports[0], 0) << first.Process().Output();
  ASSERT_GT(ports[1], 0) << second.Process().Output();
  constexpr int kRounds = 20;
  std::string answers[2][kRounds];
  // Releases both threads together at the start of a round, so the two adds of one name overlap as
  // closely as possible.
  std::barrier start(2);
  auto racer = [&](int which) {
    for (int round = 0; round < kRounds; ++round) {
      start.arrive_and_wait();
      // Each thread writes its own row of answers, and the rows are read after the joins, so no
      // lock is needed.
      answers[which][round] = Add(ports[which], "racer" + std::to_string(round));
    }
  };
  std::thread a(racer, 0), b(racer, 1);
  a.join();
  b.join();
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::string> both = {answers[0][round], answers[1][round]};
    // Either process may win a round. Sorting puts "exist" before "ok" whoever won, so one
    // comparison covers both results.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{"exist", "ok"})) << "round " << round;
    // The process asked alternates: the first in even rounds, the second in odd ones. A name must
    // be seen as taken whichever process registered it.
    EXPECT_EQ(Check(ports[round % 2], "racer" + std::to_string(round)), "exist");
  }
}

TEST_P(NickdOnEachDatabase, AKillDuringRegistrationsLosesNoAnsweredName) {
  constexpr int kAdders = 4;
  // 4 adders with up to 500 names each allow 2000 adds, well above the 60 accepted names the kill
  // waits for, so registrations should still be running when it comes.
  constexpr int kMaxAddsEach = 500;
  constexpr size_t kAcceptedBeforeKill = 60;
  std::mutex mutex;
  std::vector<std::string> accepted;
  {
    NickdProcess nickd({"--db", location});
    int port = nickd.Port();
    ASSERT_GT(port, 0) << nickd.Process().Output();
    std::atomic<bool> killed = false;
    auto adder = [&](int which) {
      for (int i = 0; i < kMaxAddsEach && !killed; ++i) {
        // The adder's number and the counter make the name unique, as in "kill2-17", so a live
        // server has no reason to answer "exist".
        std::string name = "kill" + std::to_string(which) + "-" + std::to_string(i);
        // A name counts once its "ok" has arrived. An add cut off by the kill returns "" and is
        // left out: it may or may not have been stored, and the client was promised nothing.
        if (Add(port, name) == "ok") {
          std::lock_guard lock(mutex);
          accepted.push_back(name);
        }
      }
    };
    std::vector<std::thread> adders;
    for (int i = 0; i < kAdders; ++i) adders.emplace_back(adder, i);
    // The adders keep going while the process dies. The deadline only stops a broken run.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
      {
        // The inner block releases the lock before the sleep, so the adders are not held up while
        // this thread waits.
        std::lock_guard lock(mutex);
        if (accepted.size() >= kAcceptedBeforeKill) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The signal goes out before the flag is set, so that the adders are still sending when the
    // process dies. The other order could let them stop first, and the kill would hit an idle
    // process.
    nickd.Process().Signal(SIGKILL);
    killed = true;
    // The adders use the flag and the port of this block by reference, so they must end before it
    // does. After the joins the list is read without the lock.
    for (std::thread& t : adders) t.join();
  }
  // If the 60-second deadline ended the wait, too few names were accepted and the test fails here
  // instead of passing on a handful.
  ASSERT_GE(accepted.size(), kAcceptedBeforeKill);
  NickdProcess restarted({"--db", location});
  int port = restarted.Port();
  ASSERT_GT(port, 0) << restarted.Process().Output();
  size_t lost = 0;
  // The comparison adds 1 for each name that is not found, so one total is reported rather than a
  // failure per name.
  for (const std::string& name : accepted) lost += Check(port, name) != "exist";
  EXPECT_EQ(lost, 0u) << "of " << accepted.size() << " answered names";
  // The registry must also still take new names after the kill, not just answer for old ones.
  EXPECT_EQ(Add(port, "after-kill"), "ok");
}

INSTANTIATE_FOR_EACH_BACKEND(NickdOnEachDatabase);

// A suite of its own, so that it can be instantiated for Postgres alone: the test needs a location
// that carries a password.
class NickdOnPostgres : public BackendTest {};

TEST_P(NickdOnPostgres, ShowsTheDatabaseUrlWithItsPasswordMasked) {
  const std::string password = "pw-7x1q";
  NickdProcess nickd({"--db", NewLocation(password)});
  ASSERT_GT(nickd.Port(), 0) << nickd.Process().Output();
  // The user name stays readable and just the password is replaced by "***".
  EXPECT_NE(nickd.Process().Output().find("postgresql://horde:***@/"), std::string::npos) << nickd.Process().Output();
  EXPECT_EQ(nickd.Process().Output().find(password), std::string::npos) << nickd.Process().Output();

  // A server that is not there: the message says where, without the password.
  NickdProcess unreachable({"--db", "postgresql://horde:" + password + "@/none?host=" + dir.File("no-server")});
  // Waiting for the exit comes first, so that the output searched below includes the final
  // message.
  EXPECT_EQ(unreachable.Process().WaitForExit(10), 1);
  EXPECT_NE(unreachable.Process().Output().find("cannot connect to postgresql://horde:***@/none"), std::string::npos)
      << unreachable.Process().Output();
  EXPECT_EQ(unreachable.Process().Output().find(password), std::string::npos) << unreachable.Process().Output();
}

INSTANTIATE_TEST_SUITE_P(Databases, NickdOnPostgres, testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace nickd_test
