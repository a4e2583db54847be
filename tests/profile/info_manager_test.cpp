/*
 * Runs InfoManager, the player's profile, inside a small scene and checks it through its getters,
 * the lobby widgets and the stored values. ProfileScene builds the scene without the profile, so a
 * test can first write saved values and then call Start or StartAndLoad. The block list is read at
 * the start, the rest of the profile after 0.1 s and the selected slots 0.2 s later. Tests on gold
 * and experience also write to the store after the start, since the add methods work from the
 * stored values.
 */
#include "profile/info_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/main_manager.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "support/game/profile_world.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

using profile_test::ProfileWorld;

namespace {

// The main scene as far as the profile sees it: the hub, the lobby's profile widgets, the
// first-nickname window and the character browser. The profile component comes last, with
// Start(), so that a test can prepare the store first.
struct ProfileScene {
  // The body runs once all members below exist, and only wires them together: the hub and the
  // widget references have to be set before InfoManager is added, because it shows the profile
  // through them.
  explicit ProfileScene(const std::string& storePath = {}) : w(storePath) {
    hub.UI = &ui;
    hub.Char = &characters;
    ui.Window = &window;
    ui.Info_CoinText = &Widget<widgets::Label>("Coin");
    ui.Info_Coin2Text = &Widget<widgets::Label>("Coin2");
    ui.Info_LevelText = &Widget<widgets::Label>("Level");
    ui.Info_LevelExp = &Widget<widgets::Slider>("Exp");
    ui.Char_HumanSlot = &Widget<widgets::Label>("HumanSlot");
    ui.Char_ZombieSlot = &Widget<widgets::Label>("ZombieSlot");
    // Starts hidden, so a test that later finds it active knows that the load opened it.
    nickJoin.SetActive(false);
    window.NickJoin = &nickJoin;
  }

  // Puts each widget on its own child of the main object. The returned reference belongs to the
  // world and must not be used after it.
  template <class T>
  T& Widget(const char* name) {
    return w.world.CreateObject(name, &main).AddComponent<T>();
  }

  InfoManager& Start() {
    info = &main.AddComponent<InfoManager>();
    hub.Info = info;
    return *info;
  }
  // Start() and the two delayed loads (0.1 s, then 0.2 s).
  InfoManager& StartAndLoad() {
    Start();
    // 0.35 s is just past the second load at 0.3 s.
    w.world.RunFor(0.35);
    return *info;
  }
  EncryptedPrefs& prefs() { return w.Encrypted(); }
  float Bar() const { return ui.Info_LevelExp->Value(); }
  std::string LevelText() const { return ui.Info_LevelText->Text(); }

  // Declared first, so it is built before the objects created from it and destroyed after them.
  // The members that follow also use each other (main, then its components; window, then
  // nickJoin), so their order matters too.
  ProfileWorld w;
  engine::GameObject& main = w.world.CreateObject("Main");
  MainManager& hub = main.AddComponent<MainManager>();
  UIManager& ui = main.AddComponent<UIManager>();
  CharacterManager& characters = main.AddComponent<CharacterManager>();
  // The window root; the login screen switches it off.
  WindowManager& window = w.world.CreateObject("Window", &main).AddComponent<WindowManager>();
  engine::GameObject& nickJoin = w.world.CreateObject("NickJoin", &window.gameObject());
  // Null until Start() has run.
  InfoManager* info = nullptr;
};

// Records what the experience bar shows at every physics step.
class BarRecorder : public engine::Component {
 public:
  const ProfileScene* scene = nullptr;
  std::vector<std::pair<float, std::string>> shown;
  void FixedUpdate() override { shown.emplace_back(scene->Bar(), scene->LevelText()); }
};

// Copies as many bytes as the string has into a fixed-size array, so NameIvBytes must not return
// more than an IV holds.
crypto::AesIv NameIv() {
  std::string bytes = profile_test::NameIvBytes();
  crypto::AesIv iv;
  std::copy(bytes.begin(), bytes.end(), iv.begin());
  return iv;
}

}  // namespace

TEST(Profile, ANewPlayerStartsWithTheDefaultProfile) {
  ProfileScene s;
  InfoManager& info = s.StartAndLoad();
  EXPECT_EQ(info.getGold(), 0);
  EXPECT_EQ(info.getLevel(), 1);
  EXPECT_EQ(info.getExp(), 0);
  EXPECT_EQ(info.PlayerName, " ");
  EXPECT_EQ(info.BlockList, std::vector<std::string>{"GM"});
  for (bool zombie : {false, true}) {
    EXPECT_EQ(info.getSlotChar(1, zombie), 1);
    for (int slot = 2; slot <= 20; ++slot) EXPECT_EQ(info.getSlotChar(slot, zombie), 0) << slot;
    EXPECT_EQ(info.getSlotDeco(1, zombie), 0);
    EXPECT_EQ(info.getSlotDecoB(1, zombie), 0);
    EXPECT_EQ(info.getSlotGrade(1, zombie), 0);
  }
  EXPECT_EQ(s.ui.Info_CoinText->Text(), "0");
  EXPECT_EQ(s.ui.Info_Coin2Text->Text(), "0");
  EXPECT_EQ(s.Bar(), 0.0f);
  EXPECT_EQ(s.LevelText(), "Lv.1");
  EXPECT_TRUE(s.nickJoin.ActiveSelf()) << "no name yet: the first-nickname window opens";
  EXPECT_EQ(s.ui.Char_HumanSlot->Text(), "1 / 20") << "slot 1 of each side is selected";
  EXPECT_EQ(s.ui.Char_ZombieSlot->Text(), "1 / 20");
}

TEST(Profile, LoadShowsTheSavedProfileAndSelectsTheSavedSlotsLater) {
  ProfileScene s;
  s.prefs().SetInt("Coin", 1234);
  s.prefs().SetInt("Level", 3);
  s.prefs().SetInt("Exp", 55);
  s.prefs().SetString("Name", "Runner");
  s.prefs().SetString("Block", "GM:a::b:");
  s.w.store.SetInt("SelectHumanSlot", 7);
  s.w.store.SetInt("SelectZombieSlot", 3);
  InfoManager& info = s.Start();
  EXPECT_EQ(info.BlockList, (std::vector<std::string>{"GM", "a", "", "b", ""}));
  // Falls between the two loads: the profile is already shown at 0.1 s, but the slots wait until
  // 0.3 s.
  s.w.world.RunFor(0.25);
  EXPECT_EQ(info.PlayerName, "Runner");
  EXPECT_EQ(s.ui.Info_CoinText->Text(), "1234");
  EXPECT_EQ(s.ui.Info_Coin2Text->Text(), "1234");
  // Level 3 needs 50 + 20 * 3 = 110 points, so 55 fill half the bar.
  EXPECT_FLOAT_EQ(s.Bar(), 55.0f / 110.0f);
  EXPECT_EQ(s.LevelText(), "Lv.3");
  EXPECT_FALSE(s.nickJoin.ActiveSelf());
  EXPECT_EQ(info.CurruntHumanSkinSlot, 1) << "the saved slots are selected 0.3 s after creation";
  s.w.world.RunFor(0.1);
  EXPECT_EQ(info.CurruntHumanSkinSlot, 7);
  EXPECT_EQ(info.CurruntZombieSkinSlot, 3);
  EXPECT_EQ(s.ui.Char_HumanSlot->Text(), "7 / 20");
  EXPECT_EQ(s.ui.Char_ZombieSlot->Text(), "3 / 20");
}

TEST(Profile, SplitKeepsEmptyPieces) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {""}}, {"GM", {"GM"}}, {"GM:a::b:", {"GM", "a", "", "b", ""}}, {":", {"", ""}}};
  for (const auto& [text, pieces] : cases) EXPECT_EQ(InfoManager::getSplit(text), pieces) << text;
  ProfileScene s;
  // A stored empty text is not the same as an absent key: it gives a list with one empty name,
  // whereas the absent key gives "GM".
  s.prefs().SetString("Block", "");
  EXPECT_EQ(s.Start().BlockList, std::vector<std::string>{""});
}

TEST(Profile, ANameWithMarkupIsReplacedAndSavedAtLoad) {
  testing_support::TempDir dir;
  std::string file = dir.File("prefs.txt");
  // One name has a complete tag and the other a lone "]", so a single bracket is enough to have a
  // name replaced.
  for (const char* bad : {"[FF0000]Bob", "Bo]b"}) {
    {
      ProfileScene s(file);
      s.prefs().SetString("Name", bad);
      InfoManager& info = s.StartAndLoad();
      const std::string& name = info.PlayerName;
      // Five digits and "Nick" make 9 characters; the checks below hold the number to
      // 10000..99998.
      ASSERT_EQ(name.size(), 9u) << name;
      EXPECT_EQ(name.substr(5), "Nick");
      int number = std::stoi(name.substr(0, 5));
      EXPECT_GE(number, 10000);
      EXPECT_LE(number, 99998);
      EXPECT_FALSE(s.nickJoin.ActiveSelf());
      // Saved at once: the file already holds the new name while the game runs on.
      prefs::Store disk(file);
      // Reads the file through a second store of its own, not through the running game's memory.
      // It needs the same key and the same name IV, or it would look for "Name" under a different
      // stored name.
      EncryptedPrefs onDisk(disk, AesCrypto(*AesCrypto::KeyFromText(profile_test::kKeyText)), NameIv());
      EXPECT_EQ(onDisk.GetString("Name"), name);
    }
  }
}

TEST(Profile, GoldSpendsBelowZeroAndIsHeldToTheIntRange) {
  struct Case {
    int before, adds, after;
  };
  // A plain int sum would overflow in the third and fourth rows, so the result has to stop at the
  // limit. INT_MAX + INT_MIN is -1, which fits and must come out exactly.
  const Case cases[] = {
      {150, -200, -50}, {0, 35, 35}, {INT_MAX, 1, INT_MAX}, {INT_MIN, -1, INT_MIN}, {INT_MAX, INT_MIN, -1}};
  for (const Case& c : cases) {
    ProfileScene s;
    InfoManager& info = s.Start();
    // Written after Start(), so the right sum shows that addGold reads the stored gold.
    s.prefs().SetInt("Coin", c.before);
    info.addGold(c.adds);
    EXPECT_EQ(info.getGold(), c.after) << c.before << " + " << c.adds;
    EXPECT_EQ(s.ui.Info_CoinText->Text(), std::to_string(c.after));
    EXPECT_EQ(s.ui.Info_Coin2Text->Text(), std::to_string(c.after));
  }
}

TEST(Profile, ExperienceRaisesAtMostOneLevelAndDropsTheRest) {
  struct Case {
    int level, exp, gain, newLevel, newExp;
  };
  // In the first row 60 + 30 = 90 passes the 70 that level 1 needs: the level becomes 2 and the 20
  // left over are dropped. Reaching 70 exactly is enough (69 + 1), and even 500 points raise just
  // one level. With INT_MAX points stored, the sum must not wrap to a negative number and miss the
  // level.
  const Case cases[] = {{1, 60, 30, 2, 0}, {2, 80, 25, 3, 0}, {1, 0, 500, 2, 0},    {1, 10, 0, 1, 10},
                        {3, 5, 20, 3, 25}, {1, 69, 1, 2, 0},  {1, INT_MAX, 1, 2, 0}};
  for (const Case& c : cases) {
    ProfileScene s;
    InfoManager& info = s.Start();
    s.prefs().SetInt("Level", c.level);
    s.prefs().SetInt("Exp", c.exp);
    info.addExp(c.gain);
    EXPECT_EQ(info.getLevel(), c.newLevel) << c.level << "/" << c.exp << " + " << c.gain;
    EXPECT_EQ(info.getExp(), c.newExp) << c.level << "/" << c.exp << " + " << c.gain;
  }
  EXPECT_EQ(InfoManager::nextExp(1), 70);
  EXPECT_EQ(InfoManager::nextExp(10), 250);
  // The formula 50 + 20 * level would overflow here, so the result is held at INT_MAX.
  EXPECT_EQ(InfoManager::nextExp(INT_MAX), INT_MAX);
}

TEST(Profile, TheBarClimbsOnePointPerPhysicsStepAndShowsTheNewLevelEmpty) {
  ProfileScene s;
  InfoManager& info = s.StartAndLoad();
  s.prefs().SetInt("Level", 2);
  s.prefs().SetInt("Exp", 80);
  auto& recorder = s.main.AddComponent<BarRecorder>();
  recorder.scene = &s;
  // 80 + 25 = 105 passes the 90 of level 2. The bar still climbs on the old level's scale, from 81
  // to 89, and then shows level 3 empty.
  info.addExp(25);
  EXPECT_FLOAT_EQ(s.Bar(), 81.0f / 90.0f) << "the first step runs inside addExp";
  s.w.world.RunFor(0.3);
  std::vector<std::pair<float, std::string>> expected;
  for (int shown = 81; shown <= 89; ++shown) expected.emplace_back(shown / 90.0f, "Lv.2");
  expected.emplace_back(0.0f, "Lv.3");
  // Ten different states are expected; the three further steps show that the bar then stays as it
  // is.
  ASSERT_GE(recorder.shown.size(), expected.size() + 3);
  for (size_t i = 0; i < recorder.shown.size(); ++i) {
    // Steps beyond the list are compared with its last entry, the empty bar of level 3.
    const auto& want = expected[std::min(i, expected.size() - 1)];
    EXPECT_FLOAT_EQ(recorder.shown[i].first, want.first) << "step " << i;
    EXPECT_EQ(recorder.shown[i].second, want.second) << "step " << i;
  }
  EXPECT_EQ(info.RunningRoutines(InfoManager::kExpBarRoutine), 0);
}

TEST(Profile, ANewGainStopsTheClimbingBar) {
  ProfileScene s;
  InfoManager& info = s.StartAndLoad();
  info.addExp(30);
  s.w.world.RunFor(0.1);  // the bar is still climbing towards 30
  float shown = s.Bar();
  // If the climb had already ended, the gain of 0 would have nothing to stop and the test would
  // prove nothing.
  ASSERT_LT(shown, 30.0f / 70.0f);
  info.addExp(0);
  s.w.world.RunFor(0.5);
  // Only the display stops short: the 30 points were stored when they were gained.
  EXPECT_EQ(s.Bar(), shown) << "a gain of 0 stops the bar where it stands";
  EXPECT_EQ(info.getExp(), 30);

  info.addExp(30);
  s.w.world.RunFor(0.1);
  info.addExp(5);
  // The earlier climb must be stopped before a new one starts, or two routines would write to the
  // same bar. The new one begins at the stored 30 + 30 = 60, so its first step shows 61, wherever
  // the old one had got to.
  EXPECT_EQ(info.RunningRoutines(InfoManager::kExpBarRoutine), 1);
  EXPECT_FLOAT_EQ(s.Bar(), 61.0f / 70.0f) << "the new climb starts from the stored points";
  s.w.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(s.Bar(), 65.0f / 70.0f);
  EXPECT_EQ(info.getExp(), 65);
}

TEST(Profile, RoundRewardsSurviveTheAppBeingKilled) {
  testing_support::TempDir dir;
  std::string file = dir.File("prefs.txt");
  // Two rounds' rewards, then the process dies without a clean exit (no save at quit).
  EXPECT_EXIT(
      {
        ProfileScene s(file);
        InfoManager& info = s.StartAndLoad();
        info.addGold(100);
        info.addExp(80);  // level 2, 0 points
        info.addGold(20);
        info.addExp(40);  // level 2, 40 points: reaches the disk only through addExp's own save
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The block above ran in a child process, so nothing but the file carries over. What this scene
  // loads is what had been saved before _Exit, which runs no destructors.
  ProfileScene fresh(file);
  InfoManager& info = fresh.StartAndLoad();
  EXPECT_EQ(info.getGold(), 120);
  EXPECT_EQ(info.getLevel(), 2);
  EXPECT_EQ(info.getExp(), 40);
  EXPECT_EQ(fresh.ui.Info_CoinText->Text(), "120");
  EXPECT_EQ(fresh.LevelText(), "Lv.2");
}
