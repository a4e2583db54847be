// The deployment's settings file: "key = value" lines read whole, and a file that is no
// settings file (too long, a line without end, a device that never ends) refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/settings.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(SettingsFile, ReadsKeysAndValuesAndSkipsCommentsAndOtherLines) {
  TempDir dir;
  std::string file = dir.File("settings.cfg");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load. The lines cover spaces around key and value, a line without an equals sign, a blank line
  // and a carriage return that must not stay in the value.
  std::ofstream(file) << "# deployment\n  relay_eu =  udp://a:1  \nno equals sign\n\nnick_host=http://n/\r\n";
  settings::Settings s;
  std::string error;
  ASSERT_TRUE(s.LoadFile(file, &error)) << error;
  EXPECT_EQ(s.Get("relay_eu"), "udp://a:1");
  EXPECT_EQ(s.Get("nick_host"), "http://n/");
  EXPECT_FALSE(s.Find("no equals sign"));
  EXPECT_FALSE(s.LoadFile(dir.File("absent.cfg"), &error));
  EXPECT_NE(error.find("absent.cfg"), std::string::npos) << error;
}

TEST(SettingsFile, RefusesWhatIsNoSettingsFileAndKeepsWhatItHad) {
  TempDir dir;
  // Each line is 12 bytes, and the loop stops just past the file limit, so the total size alone is
  // what gets this text refused.
  const std::string shortLines = [] {
    std::string text;
    while (text.size() <= settings::Settings::kMaxFileBytes) text += "key = value\n";
    return text;
  }();
  // The six characters of the key and equals sign come on top of a full line's worth of value,
  // which puts the line past its limit while the file has just one line.
  const std::pair<const char*, std::string> cases[] = {
      {"over the size", shortLines},
      {"a line over the length", "key = " + std::string(settings::Settings::kMaxLineBytes, 'v') + "\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    std::string file = dir.File("big.cfg");
    std::ofstream(file) << text;
    settings::Settings s;
    // Both refused texts also set this key, so a load that applied lines before finding the fault
    // would show up as a changed value.
    s.Set("key", "before");
    std::string error;
    EXPECT_FALSE(s.LoadFile(file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.Get("key"), "before") << "a refused file changes nothing";
  }
  settings::Settings s;
  std::string error;
  EXPECT_FALSE(s.LoadFile("/dev/zero", &error)) << "an endless device is refused, not read to the end";
}

}  // namespace
