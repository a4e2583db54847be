// The text tables and bot-name lists as data: the same keys, placeholders and colours in the
// three languages, and name lists of the right size and shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "text/texts.h"

namespace {

// Every key the game's code asks for and finds.
const std::vector<std::string> kKeys = {
    "game_wait",
    "game_wait_ready",
    "game_ready",
    "game_start",
    "game_specter",
    "game_specter2",
    "game_join",
    "game_join_alret",
    "game_restart_wait",
    "game_timeover_human_win",
    "game_human_win",
    "game_zombie_win",
    "game_chatenter",
    "game_no_player",
    "game_jump_zombie_need_hp",
    "game_60sec_limit",
    "game_zombie_speedup",
    "another_action",
    "game_info_human",
    "game_info_zombie",
    "game_death_?",
    "game_death_self",
    "game_death_zombie",
    "game_another_death_?",
    "game_another_death_self",
    "game_another_death_zombie",
    "tuser",
    "t2",
    "t3",
    "t4",
    "t5",
    "t6",
    "t7",
    "t8",
    "t9",
    "t10",
    "t11",
    "kill",
    "survive",
    "s1",
    "s2",
    "s3",
    "s4",
    "blockchat",
    "info_1",
    "info_2",
    "info_3",
    "secret_on",
    "secret_off",
    "server_connect_failed",
    "server_disconnect",
    "server_connecting",
    "server",
    "serverchange",
    "server_best",
    "server_kor",
    "server_japan",
    "server_sasia",
    "server_europe",
    "server_east_us",
    "server_west_us",
    "server_canada",
    "server_aus",
    "server_samerica",
    "server_in",
    "server_rus",
    "server_ruse",
    "server_single",
    "server_search",
    "serverfull",
    "serverdisconnect",
    "public",
    "channel",
    "game_info_join",
    "not_skin",
    "need_coin",
    "shop_char_pick",
    "shop_deco_pick",
    "shop_upgrade_zombie_info",
    "shop_deco_dont_pick",
    "shop_grade_full",
    "shop_pick_zombie",
    "shop_pick_human",
    "shop_pick_zombie_deco",
    "shop_pick_human_deco",
    "shop_upgrade_zombie",
    "shop_nickchange",
    "ui_nickname",
    "ui_nickname_change",
    "ui_nickname_input",
    "ui_nickname_info",
    "ui_nickname_change_info",
    "ui_nickname_length3",
    "ui_nickname_not",
    "ui_nickname_welcome",
    "ui_nickname_change_alret",
    "ui_nickname_exist",
    "ui_window_connect",
    "ui_window_ok",
    "ui_window_alert",
    "ui_window_cancle",
    "ui_window_close",
    "ui_window_roomname",
    "ui_window_roomvisible",
    "ui_custom_roominfo",
    "ui_not_channel",
    "ui_loby_exit",
    "ui_game_exit",
    "ui_userlist",
    "ui_playerlist",
    "ui_team_zombie",
    "ui_team_human",
    "team_human",
    "team_zombie",
    "loby_button_start",
    "loby_button_cutomjoin",
    "loby_button_char",
    "loby_button_shop",
    "loby_button_ad",
    "loby_button_server",
    "loby_button_option",
    "loby_button_secret",
    "ad_fail",
    "ad_cancle",
};
// Keys that callers ask for which the original tables lacked: they open an empty dialog or
// line unless they have a text.
const std::vector<std::string> kMendedKeys = {"game_ready_info", "item_full", "loby_channel_enter", "ui_nickname_net"};
// Captions of the interface's own buttons that the tables had no text for.
const std::vector<std::string> kCaptionKeys = {"loby_button_chat",   "loby_button_block", "game_button_jump",
                                               "game_button_upjump", "game_button_sit",   "game_button_emoticon",
                                               "game_button_follow"};

// The languages the shared key check runs through; the row comparisons take English as the
// reference and loop over the other two.
constexpr int kLanguages[] = {text::kEnglish, text::kKorean, text::kJapanese};

// One language's table as a map that owns its strings. Of a repeated key emplace keeps the first
// row, so duplicates do not show here; the first test looks for them in the raw entries.
std::map<std::string, std::string> TableOf(int language) {
  std::map<std::string, std::string> table;
  for (const auto& e : text::Texts(language)) table.emplace(std::string(e.key), std::string(e.text));
  return table;
}

// The matches from left to right without overlap, copied out so that they outlive the iterators.
std::vector<std::string> AllMatches(const std::string& s, const std::regex& re) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}
// Colour tags are six hex digits in square brackets. The result is a list, so comparing two texts
// also compares the order of their colours.
std::vector<std::string> Colours(const std::string& s) { return AllMatches(s, std::regex(R"(\[[0-9A-Fa-f]{6}\])")); }
// A multiset, because word order differs between languages: "{1} ... {0}" equals "{0} ... {1}",
// but a placeholder that is missing or used twice does not pass.
std::multiset<std::string> Placeholders(const std::string& s) {
  auto v = AllMatches(s, std::regex(R"(\{\d+\})"));
  return {v.begin(), v.end()};
}
// Starts with one empty line, so a text without a line break gives one line, "a\nb" gives two, and
// a break at the end gives a last empty line.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '\n')
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  return out;
}

}  // namespace

// Checks the raw entries of each table, not the map, since only there can a duplicate key be seen.
TEST(TextTables, EveryLanguageHoldsTheSameKeysOnceEachWithAText) {
  // Guards the list above against an accidental edit; a key added there needs this count and the
  // total below raised too.
  ASSERT_EQ(kKeys.size(), 124u);
  std::set<std::string> expected(kKeys.begin(), kKeys.end());
  expected.insert(kMendedKeys.begin(), kMendedKeys.end());
  expected.insert(kCaptionKeys.begin(), kCaptionKeys.end());
  // 124 + 4 + 7 = 135 holds only if the three lists repeat no key, within themselves or between
  // them.
  ASSERT_EQ(expected.size(), 135u);
  for (int language : kLanguages) {
    SCOPED_TRACE(language);
    auto entries = text::Texts(language);
    std::set<std::string> keys;
    for (const auto& e : entries) {
      // insert reports false in `second` when the key was already there.
      EXPECT_TRUE(keys.insert(std::string(e.key)).second) << "duplicate key " << e.key;
      EXPECT_FALSE(e.text.empty()) << e.key;
      // U+FFFD is the replacement character that decoders customarily put in place of malformed
      // bytes, so finding it points to a damaged text.
      for (const auto& cp : utf8::Decode(e.text)) EXPECT_NE(cp.value, 0xFFFDu) << e.key;
    }
    // Equality works both ways: a key missing from the table fails, and so does one that none of
    // the lists names.
    EXPECT_EQ(keys, expected);
  }
}

// Compares each Korean and Japanese row with the English row of the same key. A translation that
// lost a placeholder or a colour tag fails here, named by language and key.
TEST(TextTables, RowsAgreeOnPlaceholdersAndColoursAcrossLanguages) {
  auto english = TableOf(text::kEnglish);
  for (int language : {text::kKorean, text::kJapanese}) {
    auto other = TableOf(language);
    for (const auto& [key, en] : english) {
      SCOPED_TRACE(std::to_string(language) + " " + key);
      // Indexing adds an empty text for a missing key, so this line does not fail by itself;
      // missing keys are the first test's business.
      const std::string& text = other[key];
      EXPECT_EQ(Placeholders(text), Placeholders(en));
      // This row is coloured differently on purpose: English puts F29661 before the placing, the
      // other two BCE55C. Its placeholders are still compared above, and the next test pins its
      // colours.
      if (key != "survive") {
        EXPECT_EQ(Colours(text), Colours(en));
      }
    }
  }
}

// Pins the rows whose layout is not the English one, "game_zombie_win" and "survive", along with
// the counter words that "survive" goes with.
TEST(TextTables, TheTwoRowsThatDifferKeepTheirOwnShapeInKoreanAndJapanese) {
  // The English victory is a single line, which sets it apart from the two lines expected below.
  EXPECT_EQ(Lines(TableOf(text::kEnglish)["game_zombie_win"]).size(), 1u);
  for (int language : {text::kKorean, text::kJapanese}) {
    SCOPED_TRACE(language);
    auto table = TableOf(language);
    // The zombie win: a line that no survivor is left, then the coloured victory line.
    auto win = Lines(table["game_zombie_win"]);
    // An assertion that ends the test, because the lines are indexed next.
    ASSERT_EQ(win.size(), 2u);
    EXPECT_EQ(win[0].find('['), std::string::npos);
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the tag.
    EXPECT_EQ(win[1].rfind("[FFA7A7]", 0), 0u);
    // Survival: the placing first, in its own colour, then the words.
    auto survive = Lines(table["survive"]);
    ASSERT_EQ(survive.size(), 2u);
    EXPECT_EQ(survive[0].rfind("[FFA7A7]", 0), 0u);
    // Both placeholders stand side by side inside the colour, and white returns for the words
    // after them.
    EXPECT_EQ(survive[1].rfind("[BCE55C]{0}{1}[FFFFFF]", 0), 0u);
    // Longer than the bare prefix, so some words do follow the placing.
    EXPECT_GT(survive[1].size(), std::string("[BCE55C]{0}{1}[FFFFFF]").size());
    // One counter word serves every placing.
    EXPECT_EQ(table["s1"], table["s2"]);
    EXPECT_EQ(table["s1"], table["s3"]);
    EXPECT_EQ(table["s1"], table["s4"]);
  }
}

// Pins the exact English wording, including spaces such as the one at the end of "tuser", so an
// edit to one of these rows has to be repeated here.
TEST(TextTables, EnglishRowsWithMarkupOrPlaceholdersReadAsTheGameShowsThem) {
  const std::map<std::string, std::string> rows = {
      {"game_join_alret", "[FAED7D]{0} has joined the game"},
      {"game_timeover_human_win", "Time Over\n[6799FF]Survivor Team Victory"},
      {"game_human_win", "All zombies have been defeated\n[6799FF]Survivor Team Victory"},
      {"game_zombie_win", "[FFA7A7]Zombie Team Victory"},
      {"game_death_zombie", "died by a {0}"},
      {"game_another_death_?", "{0} died suddenly"},
      {"game_another_death_self", "{0} is killed self"},
      {"game_another_death_zombie", "{0} was infected by {1}"},
      {"tuser", "[F29661]Zombie [FFFFFF] {0} "},
      {"t2", "[B2EBF4]Double infection!"},
      {"t3", "[6799FF]Triple infection!"},
      {"t4", "[86E57F]Quadra infection!"},
      {"t5", "[F29661]Penta infection!"},
      {"t6", "[FFA7A7]Hexa infection!"},
      {"t7", "[CC3D3D]Hepta infection!"},
      {"t8", "[993800]Octa infection!"},
      {"t9", "[FFB2D9]Nona infection!"},
      {"t10", "[D1B2FF]Deca infection!"},
      {"t11", "[8041D9]Legendary infection!"},
      {"survive", "[FFA7A7]Infected by zombie\n[FFFFFF]Survive [F29661]{0}{1}"},
      {"game_info_join", "connected to channel {0}"},
      {"ui_nickname_welcome", "Welcome {0}"},
      {"ui_nickname_change_alret", "Changed nickname to {0}"},
      {"team_human", "[6799FF]Survivor Team"},
      {"team_zombie", "[F29661]Zombie Team"},
      {"ui_window_cancle", "Cancel"},
      {"ui_window_ok", "Confirm"},
      {"s1", "st"},
      {"s2", "nd"},
      {"s3", "rd"},
      {"s4", "th"},
  };
  auto english = TableOf(text::kEnglish);
  // A missing key reads as an empty text and is reported as a mismatch under its name.
  for (const auto& [key, expected] : rows) EXPECT_EQ(english[key], expected) << key;
}

// Holds each list to an exact count, so adding or removing a name means changing the number here.
TEST(BotNames, EachListHasItsCountOfDistinctNamesOfOneToTwelveCharacters) {
  const std::map<int, size_t> counts = {{text::kEnglish, 68}, {text::kKorean, 133}, {text::kJapanese, 96}};
  for (auto [language, count] : counts) {
    SCOPED_TRACE(language);
    auto names = text::BotNames(language);
    EXPECT_EQ(names.size(), count);
    std::set<std::string_view> distinct(names.begin(), names.end());
    // The set drops repeats, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(distinct.size(), names.size());
    for (std::string_view name : names) {
      // Measured with utf8::Length and not in bytes: a Hangul syllable takes three bytes in UTF-8,
      // so a name of twelve would have 36.
      size_t length = utf8::Length(name);
      EXPECT_GE(length, 1u) << name;
      EXPECT_LE(length, 12u) << name;
      // The texts use these characters for colour tags, placeholders and line breaks, and names
      // may not contain them.
      EXPECT_EQ(name.find_first_of("[]{}\n"), std::string_view::npos) << name;
    }
  }
  // Numbers that belong to no language, above and below the range, must give an empty list.
  EXPECT_TRUE(text::BotNames(3).empty());
  EXPECT_TRUE(text::Texts(-1).empty());
}
