// The registry on each database: one registration a name, names kept exactly as given, the
// limit, and the older registries taken in once.
#include "nickd/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends.h"
#include "nickd/open_registry.h"
#include "support/postgres_server.h"

namespace nickd_test {
namespace {

using nickd::Registry;

class RegistryTest : public BackendTest {
 protected:
  std::unique_ptr<Registry> Open(size_t maxNames = 1000) {
    std::string error;
    std::unique_ptr<Registry> registry = nickd::OpenRegistry(location, maxNames, &error);
    EXPECT_TRUE(registry) << error;
    return registry;
  }
};

TEST_P(RegistryTest, TakesEachNameOnceExactlyAsGivenAndKeepsItAcrossAReopen) {
  // Quotes and statement syntax go in as data; case and LIKE wildcards are not folded.
  const std::vector<std::string> names = {"Robert');--", "a'b\"c;", "좀비헌터", "ゾンビ", "Abcd", "abcd", "a%c", "x_z"};
  {
    std::unique_ptr<Registry> registry = Open();
    ASSERT_TRUE(registry);
    for (const std::string& name : names) EXPECT_EQ(registry->Add(name), Registry::AddResult::Added) << name;
    for (const std::string& name : names) EXPECT_EQ(registry->Add(name), Registry::AddResult::Taken) << name;
    for (const char* free : {"abc", "ABCD", "xyz", "Robert"}) EXPECT_EQ(registry->Contains(free), false) << free;
  }
  std::unique_ptr<Registry> reopened = Open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->Size(), names.size());
  for (const std::string& name : names) EXPECT_EQ(reopened->Contains(name), true) << name;
}

TEST_P(RegistryTest, AFullRegistryRefusesNewNamesAndStillAnswersTakenOnes) {
  std::unique_ptr<Registry> registry = Open(2);
  ASSERT_TRUE(registry);
  EXPECT_EQ(registry->Add("alpha"), Registry::AddResult::Added);
  EXPECT_EQ(registry->Add("bravo"), Registry::AddResult::Added);
  EXPECT_EQ(registry->Add("charlie"), Registry::AddResult::Full);
  EXPECT_EQ(registry->Add("alpha"), Registry::AddResult::Taken);
  EXPECT_EQ(registry->Contains("charlie"), false);
  EXPECT_EQ(registry->Size(), 2u);
}

TEST_P(RegistryTest, TakesInEachOlderRegistryOnceWithoutLosingOrDoublingAName) {
  std::unique_ptr<Registry> registry = Open(3);
  ASSERT_TRUE(registry);
  ASSERT_EQ(registry->Add("bravo"), Registry::AddResult::Added);
  EXPECT_EQ(registry->Import("/old/names.txt", {"alpha", "bravo", "charlie"}), Registry::ImportResult::Imported);
  EXPECT_EQ(registry->Size(), 3u);
  // The same source again is not read, even with a name it did not have before.
  EXPECT_EQ(registry->Import("/old/names.txt", {"delta"}), Registry::ImportResult::AlreadyImported);
  EXPECT_EQ(registry->Contains("delta"), false);
  // The limit holds back registrations, never names registered before.
  EXPECT_EQ(registry->Import("/older/names.txt", {"delta", "echo"}), Registry::ImportResult::Imported);
  EXPECT_EQ(registry->Size(), 5u);
  for (const char* name : {"alpha", "bravo", "charlie", "delta", "echo"})
    EXPECT_EQ(registry->Contains(name), true) << name;
  EXPECT_EQ(registry->Add("foxtrot"), Registry::AddResult::Full);
}

// Several registries started at once on a new database (several horde-nickd processes, or
// threads here) all open it: the first-time set-up of one must not fail the others.
TEST_P(RegistryTest, SeveralOpeningANewDatabaseAtOnceAllOpenIt) {
  constexpr int kTrials = 10, kOpeners = 6;
  for (int trial = 0; trial < kTrials; ++trial) {
    std::string fresh = NewLocation();
    std::vector<std::string> errors(kOpeners);
    std::vector<std::thread> openers;
    for (int i = 0; i < kOpeners; ++i) {
      openers.emplace_back([&, i] {
        std::string error;
        if (!nickd::OpenRegistry(fresh, 1000, &error)) errors[static_cast<size_t>(i)] = error.empty() ? "?" : error;
      });
    }
    for (auto& t : openers) t.join();
    for (const std::string& error : errors) EXPECT_EQ(error, "") << "trial " << trial;
  }
}

INSTANTIATE_FOR_EACH_BACKEND(RegistryTest);

class PostgresRegistryTest : public RegistryTest {};

TEST_P(PostgresRegistryTest, ConnectsAgainAfterTheServerRestarts) {
  std::unique_ptr<Registry> registry = Open();
  ASSERT_TRUE(registry);
  ASSERT_EQ(registry->Add("alpha"), Registry::AddResult::Added);
  testing_support::PostgresServer::Shared().Restart();
  EXPECT_EQ(registry->Add("bravo"), Registry::AddResult::Added);
  EXPECT_EQ(registry->Contains("alpha"), true);
  EXPECT_EQ(registry->Size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Databases, PostgresRegistryTest, testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace nickd_test
