/*
 * Drives EncryptedPrefs::Install with broken, missing and valid settings and checks how it ends.
 * The failing cases go through SetupError, which turns a ConfigError into its text and gathers the
 * log, so a test can ask both which setting was named and whether the key leaked. The passing
 * cases use the installed store itself, or just require an empty error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game/profile_world.h"
#include "support/temp_dir.h"

using profile_test::kKeyText;
using profile_test::NameIvBytes;
using profile_test::ProfileWorld;

namespace {

// Runs the set-up and returns its configuration error ("" when it succeeded), collecting
// the log lines it wrote.
std::string SetupError(engine::World& world, std::vector<std::string>& log) {
  engine::World::Scope scope(world);  // the log goes through the current world
  world.SetLogSink([&](engine::LogLevel, const std::string& line) { log.push_back(line); });
  try {
    EncryptedPrefs::Install(world);
    return "";
  } catch (const ConfigError& e) {
    return e.what();
  }
}

}  // namespace

TEST(EncryptedStoreSetup, WrongSettingsStopWithAClearErrorThatNeverShowsThem) {
  struct Case {
    const char* what;
    std::string key;
    std::string iv;
    const char* mentions;
  };
  const std::string secretKey = "secret-key-text!";
  // Each row breaks one setting and leaves the other valid, so the error has to name the broken
  // one. secretKey is exactly 16 bytes: dropping the "!" gives 15 and adding "x" gives 17. The row
  // that is not UTF-8 also has 16 bytes (14 letters plus 2 bad ones), so its length alone cannot
  // explain the refusal.
  const Case cases[] = {
      {"key too short", "secret-key-text", NameIvBytes(), "prefs_key"},
      {"key too long", secretKey + "x", NameIvBytes(), "prefs_key"},
      {"key not UTF-8", "secret-key-tex\xFF\xFE", NameIvBytes(), "prefs_key"},
      {"IV too short", secretKey, NameIvBytes().substr(1), "encryptprefs"},
      {"IV too long", secretKey, NameIvBytes() + "x", "encryptprefs"},
  };
  for (const Case& c : cases) {
    ProfileWorld w({}, c.key, c.iv);
    std::vector<std::string> log;
    std::string error = SetupError(w.world, log);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find(c.key), std::string::npos) << c.what;
    for (const auto& line : log) EXPECT_EQ(line.find(c.key), std::string::npos) << c.what;
    EXPECT_EQ(w.world.GetService<EncryptedPrefs>(), nullptr) << c.what << ": no store with invented material";
  }
}

TEST(EncryptedStoreSetup, MissingSettingsStopToo) {
  {
    engine::World world;
    world.AddService<prefs::Store>();
    // The name IV is present here, so the missing key is the one reason left for the set-up to
    // stop.
    world.RegisterBytes(EncryptedPrefs::ENCRYPTPREFS_SETTING_FILE, NameIvBytes());
    std::vector<std::string> log;
    EXPECT_NE(SetupError(world, log).find("prefs_key"), std::string::npos);
  }
  {
    testing_support::TempDir emptyAssets;
    engine::World world;
    world.SetAssetDir(emptyAssets.path().string());
    world.AddService<prefs::Store>();
    // The reverse case: the key is valid, but the asset folder is empty and no bytes were
    // registered for the IV.
    world.AddService<settings::Settings>().Set(EncryptedPrefs::KEY_SETTING, kKeyText);
    std::vector<std::string> log;
    EXPECT_NE(SetupError(world, log).find("encryptprefs"), std::string::npos);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("failed load setting file : encryptprefs"), std::string::npos);
  }
}

TEST(EncryptedStoreSetup, TakesTheKeyFromSixteenCharactersOfAnyScript) {
  ProfileWorld w({}, "ååååååååååååååå1");  // 16 characters, 31 bytes: the key is the first 16
  EncryptedPrefs& prefs = w.Encrypted();
  // Install is called again on a world that already has its store; it has to return the same
  // object, because callers keep references to it.
  EXPECT_EQ(&EncryptedPrefs::Install(w.world), &prefs) << "set up once per world";
  EXPECT_EQ(&EncryptedPrefs::Current(), &prefs);
  prefs.SetInt("Coin", 9);
  EXPECT_EQ(prefs.GetInt("Coin"), 9);
}

TEST(EncryptedStoreSetup, ShippedDevelopmentDefaultsAreValid) {
  engine::World world;  // the real asset folder
  world.AddService<prefs::Store>();
  auto& config = world.AddService<settings::Settings>();
  // An ASSERT, because without the loaded settings the check below would only repeat the
  // missing-key case. The IV is not registered by hand either, so the set-up has to find it among
  // the shipped assets.
  ASSERT_TRUE(config.LoadFile(world.AssetDir() + "/settings.cfg"));
  std::vector<std::string> log;
  EXPECT_EQ(SetupError(world, log), "");
}
