// The map layout text: its numbers, its writer and reader, and what the reader refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/layout_number.h"
#include "world/map_layout.h"

namespace {

// Checks the layout text from single numbers up to whole maps. A text is a head of type, floors
// and width, then "@" and the rows, split by "="; cells are split by "#", and their fields (name,
// x, y and an optional flag) by ":". The tests format and parse numbers, read and write layouts in
// both directions, and finally feed the reader broken texts, for which it must return nothing and
// give an error.
TEST(LayoutNumbers, FloatsUseTheShortestGeneralFormWithSevenDigits) {
  // Seven digits decide the form: 1234567 still fits, while 12345678 is rounded to 1.234568E+07.
  // Small values switch to an exponent between 0.0001 and 1E-05, and negative zero loses its sign.
  const std::pair<float, const char*> table[] = {
      {9.0f, "9"},
      {-12.5f, "-12.5"},
      {1.0f / 3.0f, "0.3333333"},
      {1e-5f, "1E-05"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.1f, "0.1"},
      {0.0001f, "0.0001"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {-2.75f, "-2.75"},
      {100.0f, "100"},
      {-1.5e-7f, "-1.5E-07"},
  };
  for (auto [value, text] : table) EXPECT_EQ(FormatLayoutFloat(value), text) << value;
  EXPECT_EQ(FormatLayoutInt(-42), "-42");
}

TEST(LayoutNumbers, ReadersAcceptBlanksSignsAndExponentsOnly) {
  // Blanks may surround a number but not split it. 1e40 is refused because it exceeds the range of
  // a float.
  const std::pair<const char*, std::optional<float>> floats[] = {
      {"9", 9.0f},           {" -12.5 ", -12.5f},    {"+3", 3.0f},           {"1E-05", 1e-5f},
      {"2.5e1", 25.0f},      {".5", 0.5f},           {"", std::nullopt},     {"1,5", std::nullopt},
      {"nan", std::nullopt}, {"inf", std::nullopt},  {"1e40", std::nullopt}, {"--1", std::nullopt},
      {"1 2", std::nullopt}, {"0x10", std::nullopt}, {"-", std::nullopt},
  };
  for (auto [text, value] : floats) EXPECT_EQ(ParseLayoutFloat(text), value) << text;
  // An exponent is allowed if the result is whole (1E2 is 100), but a decimal point is not, even
  // in 1.0. One past the largest 32-bit int is refused, not wrapped.
  const std::pair<const char*, std::optional<int>> ints[] = {
      {"12", 12},
      {" -3 ", -3},
      {"+7", 7},
      {"1E2", 100},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {"1.0", std::nullopt},
      {"L", std::nullopt},
      {"", std::nullopt},
  };
  for (auto [text, value] : ints) EXPECT_EQ(ParseLayoutInt(text), value) << text;
}

const char* kExample = "0:3:2@12:0:0:1#40:-10:0:0=7:0:3:0#33:-10:3:1=25:0:6:1#3:-10:6:0=0:0:9.5#0:-12.5:9";

TEST(LayoutText, TheExampleReadsToItsCells) {
  auto layout = ReadMapLayout(kExample);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->type, 0);
  EXPECT_EQ(layout->floors, 3);
  EXPECT_EQ(layout->width, 2);
  // Three floors and the roof row make four.
  ASSERT_EQ(layout->rows.size(), 4u);
  EXPECT_EQ(layout->rows[0][0], (LayoutCell{"12", 0, 0, 1}));
  EXPECT_EQ(layout->rows[0][1], (LayoutCell{"40", -10, 0, 0}));
  EXPECT_EQ(layout->rows[1][1], (LayoutCell{"33", -10, 3, 1}));
  EXPECT_EQ(layout->rows[2][0], (LayoutCell{"25", 0, 6, 1}));
  // A cell without a fourth field has no flag at all, which is kept apart from a written 0.
  EXPECT_EQ(layout->rows[3][0], (LayoutCell{"0", 0, 9.5f, std::nullopt}));
  EXPECT_EQ(layout->rows[3][1], (LayoutCell{"0", -12.5f, 9, std::nullopt}));
  EXPECT_EQ(WriteMapLayout(*layout), kExample);
}

TEST(LayoutText, WriterAndReaderRoundTrip) {
  MapLayout layout{2, 2, 3, {}};
  // Rows may hold fewer cells than the width: the second has one of three. Names are text, so "L"
  // passes through like a number.
  layout.rows = {{{"5", 0, 0.25f, 1}, {"L", -9.75f, 0, 0}, {"13", 11, -0.5f, 1}},
                 {{"1", 0, 3, 0}},
                 {{"0", 0, 6.5f, std::nullopt}, {"0", -12.5f, 6, std::nullopt}, {"0", 12.5f, 6, std::nullopt}}};
  std::string text = WriteMapLayout(layout);
  EXPECT_EQ(text, "2:2:3@5:0:0.25:1#L:-9.75:0:0#13:11:-0.5:1=1:0:3:0=0:0:6.5#0:-12.5:6#0:12.5:6");
  EXPECT_EQ(ReadMapLayout(text), layout);
  // Any float: seven digits come back within their precision, and a second pass is stable.
  for (float v : {1.0f / 3.0f, -123.456789f, 7.0e-6f, 98765.4321f}) {
    MapLayout one{0, 0, 1, {{{"1", v, -v, 1}}}};
    auto back = ReadMapLayout(WriteMapLayout(one));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->rows[0][0].x, v, std::fabs(v) * 1e-6f);
    // Texts are compared, not floats, because the first pass may already have rounded the value.
    EXPECT_EQ(WriteMapLayout(*back), WriteMapLayout(one));
  }
}

TEST(LayoutText, AnEmptyBodyIsALayoutWithoutRows) {
  auto layout = ReadMapLayout("1:4:2@");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->floors, 4);
  EXPECT_TRUE(layout->rows.empty());
}

TEST(LayoutText, MalformedOrUnboundedTextsAreRefused) {
  // The y field is a long run of zeros, so the text exceeds the limit by the ten characters before
  // it.
  const std::string tooLong = "0:1:1@1:0:" + std::string(kMaxLayoutTextLength, '0');
  const char* texts[] = {
      "",
      "garbage",
      "0:3:2",
      "0:3:2@1:0:0@",
      "4:1:1@1:0:0",
      "-1:1:1@1:0:0",
      "0:17:1@",
      "0:1:8@",
      "0:1:0@",
      "0:1:2147483647@",
      "0:1@1:0:0",
      "0:1:1:1@1:0:0",
      "x:1:1@1:0:0",
      "0:1:1@x:0:0",
      "0:1:1@-1:0:0",
      "0:1:1@:0:0",
      "0:1:1@1:0",
      "0:1:1@1:0:0:1:5",
      "0:1:1@1:a:0",
      "0:1:1@1:0:nan",
      "0:1:1@1:1e40:0",
      "0:1:1@1:0:0:",
      "0:1:1@1:0:0:x",
      "0:1:1@1:0:0=",
      "0:1:1@=1:0:0",
      "0:1:2@1:0:0##1:0:0",
      "0:1:2@1:0:0#1:0:0#1:0:0",
      "0:0:1@1:0:0=1:0:0",
      tooLong.c_str(),
  };
  for (const char* text : texts) {
    // A fresh string for each text, so an error left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ReadMapLayout(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
