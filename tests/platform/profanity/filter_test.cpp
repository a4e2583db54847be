/*
 * Checks the bad-word filter against real word lists, then the UTF-8 helpers. The table of texts
 * runs on one manager object in a world shared by the whole suite, while the scene test builds its
 * own world and goes through the free functions, which find the filter by way of the current
 * scope. Matches are masked with one star per character, not per byte.
 */
#include <gtest/gtest.h>

#include "platform/profanity.h"
#include "platform/utf8.h"

namespace {

const std::vector<std::string> kAll{"english", "korean", "japanese"};

struct Case {
  const char* text;
  std::vector<std::string> languages;
  bool contains;
  const char* replaced;
};

// The word lists shipped in assets/, loaded through the filter's manager object.
class ShippedLists : public ::testing::TestWithParam<Case> {
 protected:
  // Runs once, so the lists are loaded a single time for all texts. The scope ends with this
  // function, so the tests call the manager directly. The world owns it, and deleting the world
  // leaves manager_ dangling.
  static void SetUpTestSuite() {
    world_ = new engine::World("filter");
    engine::World::Scope scope(*world_);
    manager_ = &world_->CreateObject("BWF").AddComponent<profanity::FilterManager>();
  }
  static void TearDownTestSuite() { delete world_; }
  static engine::World* world_;
  static profanity::FilterManager* manager_;
};
engine::World* ShippedLists::world_ = nullptr;
profanity::FilterManager* ShippedLists::manager_ = nullptr;

}  // namespace

TEST_P(ShippedLists, ContainsAndReplaceAll) {
  const Case& c = GetParam();
  // Without loaded lists the clean texts would pass for no reason, so stop here.
  ASSERT_TRUE(manager_->Ready());
  EXPECT_EQ(manager_->Words().ContainsBadWord(c.text, c.languages), c.contains) << c.text;
  EXPECT_EQ(manager_->Words().ReplaceAllBadWords(c.text, c.languages), c.replaced) << c.text;
}

// Two Hangul syllables take six bytes but give two stars, and four fullwidth letters take twelve
// but give four. For clean texts the replaced string equals the input.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShippedLists,
    ::testing::Values(
        Case{"good game, well played", kAll, false, "good game, well played"},
        Case{"you shit", {"english"}, true, "you ****"},
        Case{"ShIt happens", {"english"}, true, "**** happens"},                // mixed case
        Case{"ＳＨＩＴ", {"english"}, true, "****"},                            // fullwidth letters
        Case{"unfuckingbelievable", {"english"}, true, "un****ingbelievable"},  // inside a longer word
        Case{"shit and more shit", {"english"}, true, "**** and more ****"},    // every occurrence
        Case{"이 병신아", {"korean"}, true, "이 **아"},                         // Hangul
        Case{"병신", {"english"}, false, "병신"},                               // only the languages asked
        Case{"안녕하세요 반가워요", kAll, false, "안녕하세요 반가워요"},
        Case{"お前しねよ", {"japanese"}, true, "お前**よ"},  // kana
        Case{"バカヤロウ!", {"japanese"}, true, "*****!"},   // katakana
        Case{"こんにちは", kAll, false, "こんにちは"}, Case{"", kAll, false, ""},
        Case{"shit\xff\xfe bytes", {"english"}, true, "****\xff\xfe bytes"}));  // bad bytes kept as they are

TEST(FilterManager, KeepsItsObjectAcrossSceneLoadsAndReportsReady) {
  engine::World world;
  world.RegisterScene(0, [](engine::World&) {});
  world.RegisterScene(1, [](engine::World&) {});
  world.RegisterPrefab("BWF", [](engine::GameObject& root) { root.AddComponent<profanity::FilterManager>(); });
  engine::World::Scope scope(world);
  EXPECT_FALSE(profanity::IsReady());
  EXPECT_FALSE(profanity::ContainsBadWord("shit", kAll)) << "no filter: treated as clean";
  world.Instantiate(*world.LoadPrefab("BWF"));
  EXPECT_TRUE(profanity::IsReady());
  // Scene 1 creates nothing, so a filter that is ready after the step must be the object made
  // before the load.
  world.LoadScene(1);
  world.Step(0.02);
  EXPECT_TRUE(profanity::IsReady());
  EXPECT_EQ(profanity::ReplaceAllBadWords("fuck", kAll), "****");
}

TEST(Utf8, MalformedInputDecodesWithoutOverread) {
  // In order: a three-byte sequence cut short, an overlong slash, the surrogate U+D800, U+110000
  // just past the last code point, and a lone continuation byte.
  for (std::string bad : {std::string("\xe2\x82"), std::string("\xc0\xaf"), std::string("\xed\xa0\x80"),
                          std::string("\xf4\x90\x80\x80"), std::string("\x80")}) {
    auto cps = utf8::Decode(bad);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(cps.empty());
    for (auto& cp : cps) EXPECT_EQ(cp.value, 0xFFFDu);
  }
  // Counts code points, spaces included: 2 + 1 + 2 + 1 + 3.
  EXPECT_EQ(utf8::Length("한글 かな abc"), 9u);
  EXPECT_EQ(utf8::Encode(U"€𝄞"), "\xe2\x82\xac\xf0\x9d\x84\x9e");
}

TEST(Utf8, Utf16LengthAndRepair) {
  EXPECT_EQ(utf8::Utf16Length("abc한𝄞"), 6u);  // the clef takes a surrogate pair
  EXPECT_FALSE(utf8::Utf16Length("ab\xff").has_value());
  // The stray byte becomes U+FFFD, and the U+FFFD already in the input stays a single one.
  EXPECT_EQ(utf8::ReplaceInvalid("a\xffz\xef\xbf\xbd"), "a\xef\xbf\xbdz\xef\xbf\xbd");
}
