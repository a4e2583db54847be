// The profile survives a process killed at any moment: a child pays round rewards (gold,
// then experience, each saved at once, as a round pays them) until it is killed with
// SIGKILL at a random moment; then the profile must read back whole, and gold, level and
// experience must hold at least what the last save the child reported. The next child goes
// on from that profile. HORDE_KILL_TRIALS sets the number of kills (50 by default,
// scripts/kill-suite runs 1000); HORDE_KILL_GAME_TRIALS kills the game itself instead, a
// `horde --headless --autoplay` run, that many times (the long form only: its first reward
// comes after minutes of simulated play), most of them within HORDE_KILL_GAME_SECONDS (20)
// after that reward.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "platform/settings.h"
#include "profile/info_manager.h"
#include "support/child_process.h"
#include "support/game/profile_world.h"
#include "support/temp_dir.h"

using profile_test::ProfileWorld;
using testing_support::ChildProcess;

namespace {

constexpr const char* kChildDirVariable = "HORDE_KILL_CHILD_PROFILE";
constexpr const char* kStoreFile = "prefs.txt";  // as the game names it in its profile folder
constexpr const char* kChildSaving = "durability child: saving\n";

int TrialsFrom(const char* variable, int fallback) {
  const char* text = std::getenv(variable);
  return text && *text ? std::atoi(text) : fallback;
}

// Gold, level and experience; compared level first, since experience restarts at a level.
struct Progress {
  long long gold = 0, level = 1, exp = 0;
  bool AtLeast(const Progress& floor) const {
    return gold >= floor.gold && std::tie(level, exp) >= std::tie(floor.level, floor.exp);
  }
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "gold " << p.gold << ", level " << p.level << ", exp " << p.exp;
}

// The last save that the child reported on a whole line; none when it reported none.
std::optional<Progress> LastReportedSave(const std::string& output) {
  static const std::regex line(R"(profile: saved gold (-?\d+), level (-?\d+), exp (-?\d+)\n)");
  std::optional<Progress> last;
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    last = Progress{std::stoll((*it)[1]), std::stoll((*it)[2]), std::stoll((*it)[3])};
  return last;
}

// The keys of a store: the test's own, or the game's (its settings file and IV resource).
struct Keys {
  std::string keyText = profile_test::kKeyText;
  std::string nameIv = profile_test::NameIvBytes();
  static Keys OfTheGame() {
    settings::Settings config;
    config.LoadFile(std::string(HORDE_ASSET_DIR) + "/settings.cfg");
    std::ifstream iv(std::string(HORDE_ASSET_DIR) + "/encryptprefs.bytes", std::ios::binary);
    std::ostringstream bytes;
    bytes << iv.rdbuf();
    return {config.Find(EncryptedPrefs::KEY_SETTING).value_or(""), bytes.str()};
  }
};

// What the profile on disk holds, read as the game reads it; fails the test when the file
// is not whole.
Progress ReadBack(const std::string& dir, const Keys& keys) {
  ProfileWorld w(dir + "/" + kStoreFile, keys.keyText, keys.nameIv);
  EXPECT_FALSE(w.store.MovedAside()) << "the profile did not read back whole: " << *w.store.MovedAside();
  EncryptedPrefs& profile = w.Encrypted();
  return {profile.GetInt("Coin", 0), profile.GetInt("Level", 1), profile.GetInt("Exp", 0)};
}

struct KillStats {
  int trials = 0, withSave = 0;
};

// Runs the child, kills it after `killAfter` seconds, and checks the profile against what
// the child reported and against what was there before it started.
// With `ready`, the moment counts from when the child printed it (a loaded machine may take
// long to start a child); without, from its start.
void KillTrial(const std::string& dir, const Keys& keys, const std::string& program,
               const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const std::string& ready, double killAfter, KillStats& stats) {
  const Progress before = ReadBack(dir, keys);
  ChildProcess child(program, args, environment);
  if (!ready.empty()) {
    ASSERT_TRUE(child.WaitForOutput(ready, 120)) << child.Output();
  }
  child.WaitForOutput("\x01 not printed", killAfter);  // reads what it prints meanwhile
  child.Signal(SIGKILL);
  ASSERT_FALSE(child.WaitForExit(10).has_value()) << "the child ended before it was killed:\n" << child.Output();
  const Progress after = ReadBack(dir, keys);
  ++stats.trials;
  EXPECT_TRUE(after.AtLeast(before)) << "the profile went back from " << before << " to " << after;
  if (auto saved = LastReportedSave(child.Output())) {
    ++stats.withSave;
    EXPECT_TRUE(after.AtLeast(*saved)) << "reported saved: " << *saved << "; read back: " << after;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/" + kStoreFile + ".unreadable-1")) << "a profile was moved aside";
}

std::vector<std::string> EnvironmentWith(const std::string& entry) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(entry);
  return env;
}

// The child: this test program again, running only the test below.
TEST(ProfileDurability, KilledWhilePayingRewardsTheProfileKeepsEverySave) {
  const int trials = TrialsFrom("HORDE_KILL_TRIALS", 50);
  testing_support::TempDir dir;
  const Keys keys;
  std::mt19937 rng(20261230);
  std::uniform_real_distribution<double> moment(0.0, 0.3);
  KillStats stats;
  const auto env = EnvironmentWith(std::string(kChildDirVariable) + "=" + dir.path().string());
  // One kill in four falls anywhere from the start on, the others while the child saves.
  for (int i = 0; i < trials && !HasFailure(); ++i)
    KillTrial(dir.path().string(), keys, "/proc/self/exe",
              {"--gtest_also_run_disabled_tests", "--gtest_filter=ProfileDurabilityChild.*"}, env,
              i % 4 == 0 ? "" : kChildSaving, moment(rng), stats);
  EXPECT_EQ(stats.trials, trials);
  EXPECT_GT(stats.withSave, 0) << "no child was killed after a save: the kills came too early";
  const Progress last = ReadBack(dir.path().string(), keys);
  EXPECT_GT(last.gold, 0);
  std::cout << "kills: " << stats.trials << " (" << stats.withSave
            << " after a reported save), profiles lost: " << (HasFailure() ? "some" : "0") << ", last profile: " << last
            << "\n";
}

TEST(ProfileDurability, KilledWhileThePlayingGameSavesTheProfileKeepsEverySave) {
  const int trials = TrialsFrom("HORDE_KILL_GAME_TRIALS", 0);
  const std::string horde = testing_support::BuiltProgram("horde");
  if (trials == 0 || horde.empty()) GTEST_SKIP() << "the long form only (HORDE_KILL_GAME_TRIALS)";
  testing_support::TempDir dir;
  const Keys keys = Keys::OfTheGame();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> moment(0.0, TrialsFrom("HORDE_KILL_GAME_SECONDS", 20));
  KillStats stats;
  const auto env = EnvironmentWith("HORDE_NICKNAME_HOST=http://127.0.0.1:9/");
  // One kill in four falls anywhere from the start on, the others after the first reward.
  for (int i = 0; i < trials && !HasFailure(); ++i)
    KillTrial(dir.path().string(), keys, horde,
              {"--headless", "--autoplay", "--seconds", "1000000", "--seed", std::to_string(i), "--lang", "en",
               "--profile", dir.path().string()},
              env, i % 4 == 0 ? "" : "profile: saved", moment(rng), stats);
  std::cout << "game kills: " << stats.trials << " (" << stats.withSave
            << " after a reported save), last profile: " << ReadBack(dir.path().string(), keys) << "\n";
}

// Run by the test above as its child process; does nothing in a normal run.
TEST(ProfileDurabilityChild, DISABLED_PaysRewardsUntilKilled) {
  const char* dir = std::getenv(kChildDirVariable);
  ASSERT_NE(dir, nullptr);
  ProfileWorld w(std::string(dir) + "/" + kStoreFile);
  auto& info = w.world.CreateObject("Info").AddComponent<InfoManager>();
  std::mt19937 rng(static_cast<unsigned>(getpid()));
  std::cerr << kChildSaving;
  for (;;) {  // a round's pay: gold, then experience
    info.addGold(std::uniform_int_distribution<int>(1, 90)(rng));
    info.addExp(std::uniform_int_distribution<int>(1, 60)(rng));
    w.world.Step(engine::World::kHeadlessFrame);
  }
}

}  // namespace
