// The language choice, lookups, the restart on a language change, bot names and LangLabel.
#include "text/lang_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "core/main_manager.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "support/temp_dir.h"
#include "text/format.h"
#include "text/lang_label.h"
#include "text/texts.h"

namespace {

using engine::SystemLanguage;

// GoogleTest builds a new fixture for each test, so saved entries and objects do not carry over
// from one test to the next. The scope is declared after the world it refers to and is therefore
// destroyed before it.
struct LangFixture : ::testing::Test {
  engine::World world{"lang"};
  engine::World::Scope scope{world};
  prefs::Store* store = nullptr;

  void SetUp() override { store = &world.AddService<prefs::Store>(); }

  // The device language has to be set before the component is added, because the choice is already
  // made when AddComponent returns; the tests read LangType without running a step. Calling this
  // again adds another manager and leaves the earlier one in the world.
  LangManager& Create(SystemLanguage device) {
    world.App().systemLanguage = device;
    return world.CreateObject("Lang").AddComponent<LangManager>();
  }
};

struct ChoiceCase {
  std::optional<int> saved;  // none: no entry
  SystemLanguage device;
  int language;
};

}  // namespace

TEST_F(LangFixture, ChoosesFromTheSavedValueElseTheDeviceAndNeverSavesItsOwnChoice) {
  const std::vector<ChoiceCase> cases = {
      {std::nullopt, SystemLanguage::English, 0},
      {std::nullopt, SystemLanguage::Korean, 1},
      {std::nullopt, SystemLanguage::Japanese, 2},
      {std::nullopt, SystemLanguage::Other, 0},
      {-1, SystemLanguage::Korean, 1},
      {-1, SystemLanguage::Japanese, 2},
      {0, SystemLanguage::Korean, 0},
      {1, SystemLanguage::English, 1},
      {2, SystemLanguage::Korean, 2},
      {2, SystemLanguage::Other, 2},
      {5, SystemLanguage::Korean, 0},
      {-7, SystemLanguage::Japanese, 0},
  };
  // Both arrays are indexed by language number, so a case's language must stay within 0 to 2.
  const std::vector<std::string> bwl[] = {{"english"}, {"english", "korean"}, {"english", "japanese"}};
  const size_t names[] = {68, 133, 96};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "saved " << (c.saved ? std::to_string(*c.saved) : "none") << ", device "
                                    << engine::LanguageName(c.device));
    // Clears the entry left by the row before, so that a row without a saved value really has no
    // entry, wherever it stands in the list.
    store->DeleteAll();
    if (c.saved) store->SetInt("LangType", *c.saved);
    LangManager& lang = Create(c.device);
    // A saved -1 counts as no choice and falls back to the device, while other numbers outside 0
    // to 2 give 0 without asking it: 5 on a Korean device gives 0, not 1.
    EXPECT_EQ(lang.LangType, c.language);
    EXPECT_EQ(lang.BWL, bwl[c.language]);
    // Only the chosen language's table and names exist.
    for (int t = 0; t < LangManager::kLanguageCount; ++t) {
      EXPECT_EQ((*lang.Lang)[size_t(t)].size(), t == c.language ? text::Texts(t).size() : 0u);
      EXPECT_EQ(lang.AIName[size_t(t)].size(), t == c.language ? names[t] : 0u);
    }
    // Relies on "game_wait" being the first entry of each language's table.
    EXPECT_EQ(lang.getLang("game_wait"), std::string(text::Texts(c.language)[0].text));
    // The saved entry is what it was: the device's pick is not stored.
    EXPECT_EQ(store->HasKey("LangType"), c.saved.has_value());
    // Out-of-range values such as 5 or -7 must also stay as they were written, not be replaced by
    // the language picked.
    if (c.saved) {
      EXPECT_EQ(store->GetInt("LangType"), *c.saved);
    }
  }
}

TEST_F(LangFixture, LookupsGiveTheCurrentLanguagesTextOrNothing) {
  store->SetInt("LangType", 1);
  LangManager& lang = Create(SystemLanguage::English);
  EXPECT_EQ(lang.getLang("ui_window_cancle"), "취소");
  EXPECT_EQ(lang.getLang("ui_window_cancel"), "");  // the ordinary spelling is not a key
  EXPECT_EQ(lang.getLang("t12"), "");
  EXPECT_EQ(lang.getLang(""), "");
  for (const char* key : {"game_ready_info", "item_full", "loby_channel_enter", "ui_nickname_net"})
    EXPECT_NE(lang.getLang(key), "") << key;
}

TEST_F(LangFixture, ALookupBeforeTheChoiceBuildsTheEnglishTable) {
  auto& object = world.CreateObject("Lang");
  // Must come before AddComponent: on an active object the manager would make its choice at once,
  // and the table would no longer be unset below.
  object.SetActive(false);  // not awakened yet
  auto& lang = object.AddComponent<LangManager>();
  ASSERT_FALSE(lang.Lang.has_value());
  EXPECT_EQ(lang.getLang("ui_window_ok"), "Confirm");
  ASSERT_TRUE(lang.Lang.has_value());
  EXPECT_EQ((*lang.Lang)[0].size(), text::Texts(0).size());
}

TEST_F(LangFixture, LangCreateDropsTheTableBuiltBefore) {
  LangManager& lang = Create(SystemLanguage::English);
  lang.LangCreate(2);
  EXPECT_TRUE((*lang.Lang)[0].empty());
  EXPECT_EQ((*lang.Lang)[2].size(), text::Texts(2).size());
  // The name lists have their own call, so they can be moved to language 1 while the texts were
  // last built for 2.
  lang.AINAME(1);
  EXPECT_TRUE(lang.AIName[0].empty());
  EXPECT_EQ(lang.AIName[1].size(), 133u);
}

// Uses a store backed by a file instead of the fixture's, so that a second store opened on the
// same path can show what has reached the disk. The directory is declared first and so outlives
// the world that writes into it.
TEST(LangSwitch, SetJPSavesFlushesAndRestartsWithoutChangingTheCurrentLanguage) {
  testing_support::TempDir dir;
  const std::string file = dir.File("prefs.txt");
  engine::World world{"switch"};
  engine::World::Scope scope{world};
  world.AddService<prefs::Store>(file);
  int scene0Builds = 0;
  world.RegisterScene(0, [&](engine::World&) { ++scene0Builds; });
  world.App().systemLanguage = SystemLanguage::English;
  auto& lang = world.CreateObject("Lang").AddComponent<LangManager>();

  ASSERT_TRUE(lang.CallMethod("setJP"));
  // The running manager keeps language 0 although 2 is now saved; only a manager created later
  // picks the new value up.
  EXPECT_EQ(lang.LangType, 0);
  EXPECT_EQ(lang.getLang("ui_window_ok"), "Confirm");
  // The default of -1 is no language number, so a missing entry cannot pass for a saved one.
  EXPECT_EQ(prefs::Store(file).GetInt("LangType", -1), 2);  // already on disk

  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(scene0Builds, 1);
  EXPECT_EQ(world.ActiveScene(), 0);

  // The next start keeps Japanese, whatever the device says.
  world.App().systemLanguage = SystemLanguage::Korean;
  // A second manager in the same world stands in for the next start. It finds the saved 2, which
  // wins over the Korean device's 1.
  auto& restarted = world.CreateObject("Lang").AddComponent<LangManager>();
  EXPECT_EQ(restarted.LangType, 2);
  EXPECT_EQ(restarted.getLang("ui_window_ok"), "確認");
}

TEST_F(LangFixture, SetKRAndSetUSSaveTheirNumbers) {
  // Starting from Japanese makes LangType 2, which differs from both numbers saved below, so the
  // last check would notice if either call changed it.
  LangManager& lang = Create(SystemLanguage::Japanese);
  lang.setKR();
  EXPECT_EQ(store->GetInt("LangType", -1), 1);
  lang.setUS();
  EXPECT_EQ(store->GetInt("LangType", -1), 0);
  EXPECT_EQ(lang.LangType, 2);
}

TEST_F(LangFixture, BotNamesComeOnlyFromTheCurrentListAndEveryNameCanCome) {
  LangManager& lang = Create(SystemLanguage::English);
  auto list = text::BotNames(0);
  std::set<std::string> allowed(list.begin(), list.end()), seen;
  // Enough draws to make the final comparison dependable: with 68 names drawn evenly, the chance
  // of missing a given one is (67/68)^4000, about 1 in 10^25. Comparing sets means that a name
  // listed twice needs to come up only once.
  for (int i = 0; i < 4000; ++i) {
    std::string name = lang.getAINAME();
    ASSERT_TRUE(allowed.count(name)) << name;
    seen.insert(name);
  }
  EXPECT_EQ(seen, allowed);
}

TEST_F(LangFixture, AKillLineForThreeKillsJoinsTheStreakText) {
  LangManager& lang = Create(SystemLanguage::English);
  // Only the first text goes through Format; the streak text is appended as it stands.
  std::string line = text::Format(lang.getLang("tuser"), "Bob") + lang.getLang("t3");
  EXPECT_EQ(line, "[F29661]Zombie [FFFFFF] Bob [6799FF]Triple infection!");
}

// An inserted argument is not scanned again: with "{1}" and "Zed" the second row keeps "{1}" at
// the front, where replacing one placeholder after another would give "Zed was infected by Zed".
// Doubled braces stand for literal ones, and a malformed placeholder such as "{ 0}" or an unclosed
// "{0" is copied unchanged.
TEST(TextFormat, FillsPlaceholdersInOnePassLeavingInsertedTextLiteral) {
  struct Case {
    std::string pattern;
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"{0} was infected by {1}", {"Ann", "Zed"}, "Ann was infected by Zed"},
      {"{0} was infected by {1}", {"{1}", "Zed"}, "{1} was infected by Zed"},
      {"{0} was infected by {1}", {"Ann", "{0}"}, "Ann was infected by {0}"},
      {"{1}{0}", {"a", "b"}, "ba"},
      {"[F29661]{0}{1}", {"3", "rd"}, "[F29661]3rd"},
      {"{0} and {2}", {"x"}, "x and {2}"},  // no such argument: left as written
      {"{{0}} {0}", {"x"}, "{0} x"},
      {"{ 0} {a} {0", {"x"}, "{ 0} {a} {0"},
      {"", {"x"}, ""},
  };
  for (const auto& c : cases) {
    // The views point into the row's own strings, which live as long as the cases vector. Each row
    // needs one or two arguments, since the calls below index views[0] and, unless there is
    // exactly one, views[1].
    std::vector<std::string_view> views(c.args.begin(), c.args.end());
    std::string out;
    if (views.size() == 1)
      out = text::Format(c.pattern, views[0]);
    else
      out = text::Format(c.pattern, views[0], views[1]);
    EXPECT_EQ(out, c.expected) << c.pattern;
  }
}

TEST(LangLabelTest, ShowsItsKeysTextOnceOnItsFirstFrame) {
  engine::World world{"label"};
  engine::World::Scope scope{world};
  auto& store = world.AddService<prefs::Store>();
  store.SetInt("LangType", 2);
  auto& hubObject = world.CreateObject("Main");
  auto& hub = hubObject.AddComponent<MainManager>();
  hub.Lang = world.CreateObject("Lang").AddComponent<LangManager>();

  auto& labelObject = world.CreateObject("Caption");
  auto& label = labelObject.AddComponent<widgets::Label>();
  auto& langLabel = labelObject.AddComponent<LangLabel>();
  // The key has to be set before the first step, because that frame is when the label's text is
  // looked up.
  langLabel.Key = "ui_window_alert";
  EXPECT_EQ(label.Text(), "");
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(label.Text(), "お知らせ");
  // Overwriting the text and stepping again shows that the lookup is not repeated, so other code
  // may change the label afterwards.
  label.SetText("changed");
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(label.Text(), "changed");
}
