// The text file of older versions: read as they wrote it, refused when damaged, taken in once.
#include "nickd/text_registry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "nickd/open_registry.h"
#include "support/temp_dir.h"

namespace nickd_test {
namespace {

class TextRegistry : public testing::Test {
 protected:
  // Opening the stream truncates the file, so a second call replaces the text under the same path.
  std::string Write(const std::string& text) {
    std::string path = dir.File("nicknames.txt");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testing_support::TempDir dir;
  std::string error;
};

TEST_F(TextRegistry, ReadsOneNameALineAndAMissingFileAsEmpty) {
  // The last name has no line end and must still be read.
  auto names = nickd::ReadTextRegistry(Write("좀비헌터\nalpha\nlast-no-nl"), &error);
  ASSERT_TRUE(names) << error;
  EXPECT_EQ(*names, (std::vector<std::string>{"좀비헌터", "alpha", "last-no-nl"}));
  // A missing file gives a list that is present but empty, which differs from the false result of
  // a damaged file.
  auto none = nickd::ReadTextRegistry(dir.File("absent.txt"), &error);
  ASSERT_TRUE(none) << error;
  EXPECT_TRUE(none->empty());
}

TEST_F(TextRegistry, RefusesAFileWithALineThatIsNoName) {
  for (const char* text : {"alpha\nab\n", "alpha\n\nbravo\n", "alpha\nbravo\r\n", "alpha\n[red]\n"}) {
    error.clear();
    EXPECT_FALSE(nickd::ReadTextRegistry(Write(text), &error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST_F(TextRegistry, IsTakenInOnceAndLeftAsItWas) {
  std::unique_ptr<nickd::Registry> registry = nickd::OpenRegistry(dir.File("names.sqlite"), 10, &error);
  ASSERT_TRUE(registry) << error;
  std::string path = Write("alpha\nbravo\n");
  EXPECT_EQ(nickd::ImportTextRegistry(*registry, path, &error), 2u) << error;
  // Same path, one more name. The import must return 0 and leave "charlie" out, because the source
  // was already taken in.
  Write("alpha\nbravo\ncharlie\n");
  EXPECT_EQ(nickd::ImportTextRegistry(*registry, path, &error), 0u) << error;
  EXPECT_EQ(registry->Size(), 2u);
  EXPECT_EQ(nickd::ImportTextRegistry(*registry, dir.File("absent.txt"), &error), 0u) << error;
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alpha\nbravo\ncharlie\n");
}

// The last extension is replaced, and a name without one gets it appended. "names.sqlite" gets a
// second one, so the database path differs from the text file's own path.
TEST(DatabaseBeside, ReplacesTheTextFilesExtension) {
  EXPECT_EQ(nickd::DatabaseBeside("data/nicknames.txt"), "data/nicknames.sqlite");
  EXPECT_EQ(nickd::DatabaseBeside("names"), "names.sqlite");
  EXPECT_EQ(nickd::DatabaseBeside("names.sqlite"), "names.sqlite.sqlite");
}

}  // namespace
}  // namespace nickd_test
