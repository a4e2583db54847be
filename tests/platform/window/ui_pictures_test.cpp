// The interface pictures shipped in assets/ui: every picture the interface names is there,
// readable, of its size, drawn in more than one colour, and transparent around icons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/window/picture_files.h"

namespace window {
namespace {

struct Expected {
  const char* name;
  int width, height;
};

constexpr Expected kPictures[] = {
    {"coin", 128, 128},          {"exp", 128, 128},           {"Item0", 128, 128},       {"Item1", 128, 128},
    {"Item2", 128, 128},         {"Item3", 128, 128},         {"icon_music", 128, 128},  {"icon_sound", 128, 128},
    {"icon_language", 128, 128}, {"icon_chat", 128, 128},     {"icon_block", 128, 128},  {"arrow_left", 128, 128},
    {"arrow_right", 128, 128},   {"icon_human", 128, 128},    {"icon_zombie", 128, 128}, {"check", 128, 128},
    {"spinner", 128, 128},       {"grade_0", 128, 128},       {"grade_4", 128, 128},     {"grade_8", 128, 128},
    {"Logo/logo_ko", 1280, 720}, {"Logo/logo_en", 1280, 720},
};

std::set<uint32_t> Colours(const render::TextImage& image) {
  std::set<uint32_t> out;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    if (image.rgba[i + 3] == 255) out.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  return out;
}

TEST(UiPictures, EveryNamedPictureIsShippedInItsSizeAndMoreThanOneColour) {
  std::vector<PictureFile> files = LoadPictures(HORDE_ASSET_DIR "/ui");
  std::set<std::string> names;
  for (const PictureFile& f : files) names.insert(f.name);
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.name);
    render::TextImage image = LoadPng(std::string(HORDE_ASSET_DIR "/ui/") + e.name + ".png");
    ASSERT_EQ(image.width, e.width);
    ASSERT_EQ(image.height, e.height);
    EXPECT_TRUE(names.count(e.name));       // found by the window's loader under its sprite name
    EXPECT_GT(Colours(image).size(), 20u);  // a drawing, not a swatch
    if (e.width == 128) {
      EXPECT_EQ(image.rgba[3], 0) << "an icon's corner is transparent";
    }
  }
  for (int grade = 0; grade <= 8; ++grade) EXPECT_TRUE(names.count("grade_" + std::to_string(grade))) << grade;
}

TEST(UiPictures, AMissingOrUnreadableFileLoadsAsNothing) {
  EXPECT_EQ(LoadPng("/nonexistent/picture.png").width, 0);
  EXPECT_EQ(LoadPng(HORDE_ASSET_DIR "/settings.cfg").width, 0);
  EXPECT_TRUE(LoadPictures("/nonexistent/folder").empty());
}

}  // namespace
}  // namespace window
