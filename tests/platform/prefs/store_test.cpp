/*
 * Drives a key-value store backed by a text file, and an event sink that writes JSON lines. The
 * tests that touch the disk work in a temporary folder and judge the result from outside: by
 * opening a second store on the same path, reading the raw bytes, or searching the lines logged
 * during loading. Content that cannot be parsed is moved aside before new values are saved, while
 * a path that cannot be opened, or not moved, makes Save fail. A store held as a world's service
 * also saves when the world ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/prefs.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {
// A file that cannot be opened reads as an empty string, not as an error.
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
    // Tab, newline and backslash need escaping on disk, because the format itself ends records at
    // newlines and separates fields with tabs.
    store.SetString("Name", "tab\there\nnew\\line 한글");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing reaches the disk before Save";
    ASSERT_TRUE(store.Save());
    // Set after the last Save and lost at the end of the block: a standalone store does not write
    // when it is destroyed.
    store.SetInt("Unsaved", 5);
  }
  prefs::Store again(file);
  EXPECT_EQ(again.GetInt("ServerSelect"), 13);
  // Compared exactly, so the text on disk needs enough digits to give back the same float.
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
  // The stored int 3 is not converted to 3.0; a key of another type counts as missing.
  EXPECT_EQ(store.GetFloat("i", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("i"));
}

TEST(PlainStore, AnUnreadableFileGivesDefaultsAndIsMovedAsideNotOverwritten) {
  TempDir dir;
  std::string file = dir.File("prefs.txt");
  // No header at all, then a good header with an int that is not a number, then a record without
  // its fields.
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

namespace {

// The world's log lines while it lives, the store's among them.
struct LoggingWorld {
  engine::World world;
  engine::World::Scope scope{world};
  std::vector<std::string> lines;
  LoggingWorld() {
    // The sink keeps this object's address, so it must not be copied or moved. Create it before
    // the store, or the lines logged during loading are missed.
    world.SetLogSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  }
  bool Logged(const std::string& part) const {
    for (auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST(PlainStore, AFileThatCannotBeOpenedIsLeftAloneAndNeverSavedOver) {
  struct Case {
    const char* name;
    void (*make)(const std::string& file);
  };
  const Case cases[] = {
      {"a symbolic link to itself", [](const std::string& f) { std::filesystem::create_symlink(f, f); }},
      {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }},
      {"mode 000",
       [](const std::string& f) {
         std::ofstream(f) << "horde-prefs 1\ni\tCoin\t900\n";
         std::filesystem::permissions(f, std::filesystem::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "mode 000" && geteuid() == 0) continue;  // root opens it all the same
    TempDir dir;
    std::string file = dir.File("prefs.txt");
    c.make(file);
    // Looks at the link itself; following a link that points to itself would only give an error.
    auto before = std::filesystem::symlink_status(file).type();
    LoggingWorld log;
    prefs::Store store(file);
    EXPECT_TRUE(log.Logged(file)) << "says which file it cannot read";
    EXPECT_FALSE(store.MovedAside());
    store.SetInt("Coin", 0);
    EXPECT_FALSE(store.Save()) << "nothing is written over a profile it could not read";
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  }
}

TEST(PlainStore, AnUnreadableFileThatCannotBeMovedAsideIsKeptAndNotReportedMoved) {
  TempDir dir;
  // Its aside name would pass the longest name a folder entry may have.
  std::string file = dir.File(std::string(250, 'p'));
  { std::ofstream(file) << "not a store at all"; }
  // With .tmp the name has 254 characters, still within the usual limit of 255, so the failing
  // Save below is not down to too long a temporary name.
  LoggingWorld log;
  prefs::Store store(file);
  EXPECT_FALSE(store.MovedAside());
  EXPECT_FALSE(log.Logged("moved to")) << "no claim of a move that did not happen";
  EXPECT_TRUE(log.Logged("could not move"));
  store.SetInt("Level", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(file), "not a store at all");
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
  // Read while the sink is still alive, so events must reach the file as they are logged.
  std::string text = ReadFile(file);
  EXPECT_NE(text.find("\"event\":\"GameLogin\"}\n"), std::string::npos);
  EXPECT_NE(text.find("\"event\":\"Game\\\"Ready\"}\n"), std::string::npos);
  EXPECT_NE(text.find("\"timestamp\":\""), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}
