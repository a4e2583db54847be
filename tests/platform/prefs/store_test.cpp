#include <gtest/gtest.h>

#include <fstream>

#include "platform/analytics.h"
#include "platform/prefs.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(PlainStore, WritesStayInMemoryUntilSaveThenSurviveAReload) {
  TempDir dir;
  std::string file = dir.File("sub/prefs.txt");
  {
    prefs::Store store(file);
    store.SetInt("ServerSelect", 13);
    store.SetFloat("Music", 0.33f);
    store.SetString("Name", "tab\there\nnew\\line 한글");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing reaches the disk before Save";
    ASSERT_TRUE(store.Save());
    store.SetInt("Unsaved", 5);
  }
  prefs::Store again(file);
  EXPECT_EQ(again.GetInt("ServerSelect"), 13);
  EXPECT_EQ(again.GetFloat("Music"), 0.33f);
  EXPECT_EQ(again.GetString("Name"), "tab\there\nnew\\line 한글");
  EXPECT_FALSE(again.HasKey("Gone"));
  EXPECT_FALSE(again.HasKey("Unsaved"));
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(PlainStore, ReadsOfAnotherTypeOrMissingKeysGiveTheFallback) {
  prefs::Store store;
  store.SetString("s", "x");
  store.SetInt("i", 3);
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("i", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("i"));
}

TEST(PlainStore, AnUnreadableFileGivesDefaultsAndIsMovedAsideNotOverwritten) {
  TempDir dir;
  std::string file = dir.File("prefs.txt");
  for (const char* garbage : {"not a store at all", "horde-prefs 1\ni\tLevel\tabc\n", "horde-prefs 1\nx\n"}) {
    { std::ofstream(file) << garbage; }
    prefs::Store store(file);
    EXPECT_FALSE(store.HasKey("Level"));
    ASSERT_TRUE(store.MovedAside().has_value()) << garbage;
    EXPECT_EQ(ReadFile(*store.MovedAside()), garbage) << "the old bytes are kept";
    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(prefs::Store(file).GetInt("Level"), 2);
    std::filesystem::remove(file);
  }
}

TEST(PlainStore, ACleanExitOfTheWorldSaves) {
  TempDir dir;
  std::string file = dir.File("prefs.txt");
  {
    engine::World world;
    world.AddService<prefs::Store>(file);
    engine::World::Scope scope(world);
    prefs::Current().SetInt("Level", 4);
  }
  EXPECT_EQ(prefs::Store(file).GetInt("Level"), 4);
}

TEST(Analytics, EachEventIsOneJsonLine) {
  TempDir dir;
  std::string file = dir.File("analytics.jsonl");
  engine::World world;
  world.AddService<analytics::Sink>(file);
  engine::World::Scope scope(world);
  analytics::LogEvent("GameLogin");
  analytics::LogEvent("Game\"Ready");
  std::string text = ReadFile(file);
  EXPECT_NE(text.find("\"event\":\"GameLogin\"}\n"), std::string::npos);
  EXPECT_NE(text.find("\"event\":\"Game\\\"Ready\"}\n"), std::string::npos);
  EXPECT_NE(text.find("\"timestamp\":\""), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}
