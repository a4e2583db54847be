// The command line: the seed (given, it is the world's; missing, each start draws its own)
// and the profile folder, refused at start when it cannot be one.
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/game_world.h"
#include "support/temp_dir.h"

namespace {

// Feeds argument lists to the option parser and builds worlds from the result. Parse puts a
// program name in front, as argv has one, drops the error text and returns an empty optional for a
// refused line. The seed test follows a value on into SetupFromOptions, and the profile test goes
// straight to CreateGameWorld.
std::optional<app::Options> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "horde");
  std::string error;
  return app::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, AGivenSeedIsKeptAndAMissingOneIsDrawnAnewEachStart) {
  // 2^64 - 1, the largest seed that fits; the last bad value below is one more.
  auto given = Parse({"--headless", "--seed", "18446744073709551615"});
  ASSERT_TRUE(given);
  EXPECT_EQ(app::SetupFromOptions(*given).seed, 18446744073709551615u);

  auto unset = Parse({"--headless"});
  ASSERT_TRUE(unset);
  EXPECT_FALSE(unset->seed);
  // Both calls get the same options, so the seed is drawn in SetupFromOptions, not while parsing.
  EXPECT_NE(app::SetupFromOptions(*unset).seed, app::SetupFromOptions(*unset).seed);

  for (const char* bad : {"-1", "1.5", "x", "18446744073709551616"}) EXPECT_FALSE(Parse({"--seed", bad})) << bad;
}

TEST(Options, AProfileThatIsAFileOrAFolderThatCannotBeMadeIsRefusedAtStart) {
  testing_support::TempDir dir;
  const std::string file = dir.File("a-file");
  std::ofstream(file) << "not a folder";
  // The second path has a plain file as its parent, so no folder can be made there.
  for (const std::string& profile : {file, file + "/sub"}) {
    SCOPED_TRACE(profile);
    app::WorldSetup setup;
    setup.dataDir = profile;
    try {
      app::CreateGameWorld(setup);
      ADD_FAILURE() << "the world was made";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(profile), std::string::npos) << e.what();
    }
  }
  app::WorldSetup fresh;
  fresh.dataDir = dir.File("new/profile");
  EXPECT_NO_THROW(app::CreateGameWorld(fresh));
  EXPECT_TRUE(std::filesystem::is_directory(fresh.dataDir)) << "a folder that is not there yet is made";
}

}  // namespace
