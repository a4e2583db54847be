// The command line's seed: given, it is the world's; missing, each start draws its own.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "app/options.h"

namespace {

std::optional<app::Options> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "horde");
  std::string error;
  return app::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, AGivenSeedIsKeptAndAMissingOneIsDrawnAnewEachStart) {
  auto given = Parse({"--headless", "--seed", "18446744073709551615"});
  ASSERT_TRUE(given);
  EXPECT_EQ(app::SetupFromOptions(*given).seed, 18446744073709551615u);

  auto unset = Parse({"--headless"});
  ASSERT_TRUE(unset);
  EXPECT_FALSE(unset->seed);
  EXPECT_NE(app::SetupFromOptions(*unset).seed, app::SetupFromOptions(*unset).seed);

  for (const char* bad : {"-1", "1.5", "x", "18446744073709551616"}) EXPECT_FALSE(Parse({"--seed", bad})) << bad;
}

}  // namespace
