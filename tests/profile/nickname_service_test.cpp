// The game registers through horde-nickd itself, and the name lasts across a restart of it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <string>

#include "platform/http.h"
#include "profile/info_manager.h"
#include "support/game/nickname_world.h"
#include "support/nickd_process.h"
#include "support/temp_dir.h"

namespace nickname_test {
namespace {

// Registers a name through a running horde-nickd, stops that process, then starts a second one on
// the same database file and asks it over plain HTTP. The two processes share only the file in the
// fixture's temporary directory, so the answer about the first name has to come from what was
// stored there.
class NickdService : public NicknameWorld {
 protected:
  // Only the skip is decided here; the test calls Start itself, because the host is known only
  // once the server runs.
  void SetUp() override {
    if (testing_support::NickdProcess::Binary().empty())
      GTEST_SKIP() << "horde-nickd is not built beside this test program";
  }
  std::string Database() const { return dir.File("names.sqlite"); }
  testing_support::TempDir dir;
};

TEST_F(NickdService, GameRegistersThroughItAndNamesLastAcrossARestart) {
  {
    testing_support::NickdProcess nickd({"--db", Database()});
    ASSERT_GT(nickd.Port(), 0) << nickd.Process().Output();
    Start(nickd.Host());
    info->Nick("좀비헌터");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(info->PlayerName, "좀비헌터");
    nickd.Process().Signal(SIGTERM);
    // The first process must have ended before the second opens the same database.
    EXPECT_EQ(nickd.Process().WaitForExit(5), 0);
  }

  testing_support::NickdProcess again({"--db", Database()});
  ASSERT_GT(again.Port(), 0) << again.Process().Output();
  httplib::Client client("127.0.0.1", again.Port());
  auto post = [&](const std::string& query) {
    return client.Post(("/rq.php?" + query).c_str(), "POST", "application/x-www-form-urlencoded");
  };
  auto taken = post("type=check&name=" + http::EncodeQueryValue("좀비헌터"));
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->body, "exist");
  // A name the database has not seen, so the second add below is the one that meets a duplicate.
  auto added = post("type=add&name=" + http::EncodeQueryValue("ゾンビ"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->body, "ok");
  auto twice = post("type=add&name=" + http::EncodeQueryValue("ゾンビ"));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->body, "exist");  // the add itself refuses a taken name
}

}  // namespace
}  // namespace nickname_test
