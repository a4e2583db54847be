/*
 * Checks the inline markup from both sides: what is left when tags are stripped, and which styled
 * runs come out when they are parsed. Escaping ties the two together, since an escaped name must
 * strip back to itself and must also stay inert inside a coloured line. Colour tags rest on hex
 * parsing, which is tested directly at the end. The functions are called on plain strings, with no
 * world or widget needed.
 */
#include <gtest/gtest.h>

#include "platform/widgets.h"

namespace {

struct StripCase {
  const char* text;
  const char* plain;
};

// Hex tags count with two, six or eight digits; three, five or seven digits, or letters outside
// hex, leave the brackets in the text as written.
TEST(Markup, StripRemovesEveryTagAndKeepsEverythingElse) {
  const StripCase cases[] = {
      {"[FFA7A7]Kim[FFFFFF]:hello", "Kim:hello"},
      {"[b][FFD9FA]Block chat", "Block chat"},
      {"[FFFFFF][FF]Lee [CC](Lv.3)\n", "Lee (Lv.3)\n"},
      {"[ff0000]red[-] back", "red back"},
      {"[FF000080]half", "half"},
      {"[i]a[/i][u]b[/u][s]c[/s][sub]d[/sub][sup]e[/sup][c]f[/c]", "abcdef"},
      {"[url=http://x]link[/url]", "link"},
      {"[abc] [GG] [FFFFF] [1234567]", "[abc] [GG] [FFFFF] [1234567]"},  // not markup
      {"open [FF and [", "open [FF and ["},                              // no closing bracket
      {"[[]FF0000]", "[FF0000]"},                                        // escaped bracket
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(widgets::StripMarkup(c.text), c.plain) << c.text;
}

TEST(Markup, EscapedTextFromAnotherPlayerReadsLiterally) {
  // The names include the escape sequence itself, which must not shrink to a single bracket, and
  // one ending in an open bracket, which must not swallow the colour tag put right after it.
  for (std::string name : {"[FF0000]GM[-]", "[b]", "[[]", "a[", "[-][-]", "plain"}) {
    std::string escaped = widgets::EscapeMarkup(name);
    EXPECT_EQ(widgets::StripMarkup(escaped), name);
    // Inside a coloured line the name cannot change the colour of what follows.
    auto runs = widgets::ParseMarkup("[B2CCFF]" + escaped + "[FFFFFF]:hi");
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().text, ":hi");
    EXPECT_EQ(runs.back().color, (widgets::Color{1, 1, 1, 1}));
  }
}

TEST(Markup, RunsCarryColourAlphaAndBold) {
  // The base colour is blue. The two-digit tag changes only the alpha, to 0x80 or 128 of 255, and
  // opens no level of its own: the one [-] after it undoes both the alpha and the red.
  auto runs = widgets::ParseMarkup("[FF0000]red[80]faint[-][b]bold", {0, 0, 1, 1});
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "red");
  EXPECT_EQ(runs[0].color, (widgets::Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[1].text, "faint");
  EXPECT_NEAR(runs[1].color.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(runs[2].text, "bold");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[2].color.b, 1);  // [-] went back to the base colour
  EXPECT_FALSE(runs[0].bold);
}

TEST(Markup, HexColoursParseInEitherCaseAndRejectJunk) {
  widgets::Color c;
  EXPECT_TRUE(widgets::ParseHexColor("d1b2ff", c));
  EXPECT_NEAR(c.r, 0xD1 / 255.0f, 1e-6);
  EXPECT_TRUE(widgets::ParseHexColor("00FF0080", c));
  EXPECT_NEAR(c.a, 0x80 / 255.0f, 1e-6);
  // Five digits fit no colour form, and six characters with X among them are not all hex.
  EXPECT_FALSE(widgets::ParseHexColor("00FF0", c));
  EXPECT_FALSE(widgets::ParseHexColor("00FFXX", c));
}

}  // namespace
