// The nickname flows end to end: the profile, the interface and a local registry over HTTP.
#include <gtest/gtest.h>

#include <string>

#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "support/game/fake_registry.h"
#include "support/game/nickname_world.h"
#include "ui/ui_manager.h"

namespace nickname_test {
namespace {

constexpr const char* kHangul = "좀비헌터";      // 4 units
constexpr const char* kKana = "ゾンビハンター";  // 7 units

class FirstNickname : public NicknameWorld {
 protected:
  // The registry is a member, so it is already listening when SetUp runs; its address is not
  // available any earlier, in the base class constructor.
  void SetUp() override { Start(registry.Host()); }
  // Install returns the world's existing store here. The "?" tells a name that was never saved
  // from one saved as blank.
  std::string SavedName() { return EncryptedPrefs::Install(world).GetString("Name", "?"); }
  FakeRegistry registry;
};

TEST_F(FirstNickname, FreeNameIsRegisteredSavedAndLetsThePlayerIn) {
  ASSERT_TRUE(NickWindowOpen());
  info->Nick(kHangul);
  // click marks a request under way: it is set as soon as Nick returns, before any answer has
  // arrived, and further submissions are ignored while it holds.
  EXPECT_TRUE(info->click);
  EXPECT_TRUE(Loading());
  EXPECT_EQ(hub->Server->ServerLabel->Text(), Text("server_connecting"));
  ASSERT_TRUE(RunUntilIdle());

  auto calls = registry.Calls();
  // The name is checked first and added second, so the registry gets two requests for one free
  // name.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].type, "check");
  EXPECT_EQ(calls[0].name, kHangul);
  EXPECT_EQ(calls[0].body, "POST");
  EXPECT_EQ(calls[1].type, "add");
  EXPECT_TRUE(registry.Holds(kHangul));
  EXPECT_EQ(info->PlayerName, kHangul);
  EXPECT_EQ(SavedName(), kHangul);
  EXPECT_FALSE(NickWindowOpen());
  EXPECT_TRUE(ui->LobyPanel->ActiveSelf());
  EXPECT_EQ(TakeDialog(), "Welcome " + std::string(kHangul));
}

TEST_F(FirstNickname, TakenNameKeepsTheWindowOpenAndTheProfileUnnamed) {
  registry.Take(kKana);
  info->Nick(kKana);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(registry.Calls().size(), 1u);  // no registration
  EXPECT_EQ(TakeDialog(), Text("ui_nickname_exist"));
  EXPECT_EQ(info->PlayerName, " ");
  // The blank name in memory is only the default; nothing has been written to the store.
  EXPECT_EQ(SavedName(), "?");
  EXPECT_TRUE(NickWindowOpen());
}

TEST_F(FirstNickname, NameTakenBetweenCheckAndRegistrationCountsAsTaken) {
  registry.LoseRaces();
  info->Nick("Runner");
  ASSERT_TRUE(RunUntilIdle());
  // Two calls show that the check passed and that the refusal came from the add. The player must
  // then see the same result as for a name that was taken from the start.
  EXPECT_EQ(registry.Calls().size(), 2u);
  EXPECT_EQ(TakeDialog(), Text("ui_nickname_exist"));
  EXPECT_EQ(info->PlayerName, " ");
  EXPECT_TRUE(NickWindowOpen());
}

// Names refused or accepted before the registry is asked.
struct LocalCase {
  const char* name;
  const char* dialogKey;  // "" : no dialog
  // Also tells whether the player ends up with the name, since in these cases each name that is
  // sent is also accepted.
  bool reachesRegistry;
};

class FirstNicknameRules : public FirstNickname, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(FirstNicknameRules, LengthBracketsAndProfanityAreCheckedLocally) {
  const LocalCase& c = GetParam();
  info->Nick(c.name);
  ASSERT_TRUE(RunUntilIdle());
  std::string key = c.dialogKey;
  // The welcome text contains the name, so it is put together here; the other keys are looked up
  // as they are.
  std::string expected = key.empty() ? "" : key == "ui_nickname_welcome" ? "Welcome " + std::string(c.name) : Text(key);
  EXPECT_EQ(TakeDialog(), expected);
  // A refused name must leave the profile unnamed, and an accepted one must arrive there
  // unchanged.
  EXPECT_EQ(info->PlayerName == c.name, c.reachesRegistry);
  auto calls = registry.Calls();
  ASSERT_EQ(!calls.empty(), c.reachesRegistry);
  if (c.reachesRegistry) {
    // The name with a space, "&", "=", "+" and "#" would be cut or split in a query if it were not
    // escaped.
    EXPECT_EQ(calls.front().name, c.name);  // intact in its query value
    EXPECT_TRUE(registry.Holds(c.name));
  }
}

// Length is not counted in bytes: the two Hangul syllables take 6 bytes in UTF-8 but are still too
// short. Both limits are tested on each side, 2 and 3, then 14 and 15. The tests are named by
// index, because gtest does not accept brackets or spaces in test names.
INSTANTIATE_TEST_SUITE_P(
    Names, FirstNicknameRules,
    ::testing::Values(LocalCase{"ab", "ui_nickname_length3", false},             // 2 units
                      LocalCase{"abc", "ui_nickname_welcome", true},             // 3 units
                      LocalCase{"abcdefghijklmn", "ui_nickname_welcome", true},  // 14 units
                      LocalCase{"abcdefghijklmno", "", false},                   // 15: ignored silently
                      LocalCase{"한글", "ui_nickname_length3", false},           // 2 units
                      LocalCase{"[FF0000]red", "ui_nickname_not", false}, LocalCase{"nick]", "ui_nickname_not", false},
                      LocalCase{"xXShitXx", "ui_nickname_not", false},  // a bad word inside, any case
                      LocalCase{"a b&c=d+e#f", "ui_nickname_welcome", true}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST_F(FirstNickname, SecondSubmissionWhileCheckingStartsNoSecondRequest) {
  info->Nick("first");
  info->Nick("second");
  ASSERT_TRUE(RunUntilIdle());
  auto calls = registry.Calls();
  // Both calls belong to "first", its check and its add. The second name is dropped, not queued
  // for later.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "first");
  EXPECT_EQ(calls[1].name, "first");
  EXPECT_EQ(info->PlayerName, "first");
}

// What the check's answer text means.
struct AnswerCase {
  const char* text;
  bool taken;
};
class FirstNicknameAnswers : public FirstNickname, public ::testing::WithParamInterface<AnswerCase> {};

// Spaces and line breaks around the word are ignored, but its case is not, and a longer word such
// as "exists" does not match. Any other answer, even an empty one, counts as free and lets the
// name through.
TEST_P(FirstNicknameAnswers, OnlyTrimmedExistMeansTaken) {
  registry.AnswerCheckWith(GetParam().text);
  info->Nick("Walker");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(info->PlayerName == "Walker", !GetParam().taken);
  EXPECT_EQ(NickWindowOpen(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstNicknameAnswers,
                         ::testing::Values(AnswerCase{"exist", true}, AnswerCase{" \r\nexist\n\t", true},
                                           AnswerCase{"Exist", false}, AnswerCase{"", false},
                                           AnswerCase{"exists", false}, AnswerCase{"free", false}));

TEST_F(FirstNickname, HttpErrorLetsThePlayerInUnregistered) {
  registry.FailWith(500);
  info->Nick(kKana);
  ASSERT_TRUE(RunUntilIdle());
  // A failed check does not block a new player: the name is kept and saved in the profile, but no
  // add is sent. The paid change treats the same failure as a refusal.
  EXPECT_EQ(registry.Calls().size(), 1u);  // no registration after a failed check
  EXPECT_EQ(info->PlayerName, kKana);
  EXPECT_EQ(SavedName(), kKana);
  EXPECT_FALSE(NickWindowOpen());
  EXPECT_EQ(TakeDialog(), "Welcome " + std::string(kKana));
}

// No registry at all: the host refuses connections.
class FirstNicknameUnreachable : public NicknameWorld {
 protected:
  void SetUp() override { Start("http://127.0.0.1:1/"); }
};

TEST_F(FirstNicknameUnreachable, UnreachableRegistryLetsThePlayerIn) {
  info->Nick("Lonely");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(info->PlayerName, "Lonely");
  EXPECT_FALSE(NickWindowOpen());
}

// ---- the paid change ------------------------------------------------------------------------

class ChangeNickname : public FirstNickname {
 protected:
  // The base set-up comes first because it creates the world that info belongs to. The gold is
  // exactly the price, so a paid change leaves 0 and any wrong charge shows in the balance.
  void SetUp() override {
    FirstNickname::SetUp();
    info->setName("OldName");
    info->addGold(InfoManager::kNickChangeCost);
  }
};

TEST_F(ChangeNickname, FreeNameCostsTheWholePriceAndIsRegistered) {
  // Needed before a change: offline, Nickchange stops with the network box and sends nothing.
  GoOnline();
  info->Nickchange(kHangul);
  EXPECT_TRUE(Loading());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(info->getGold(), 0);
  EXPECT_EQ(info->PlayerName, kHangul);
  EXPECT_EQ(SavedName(), kHangul);
  EXPECT_TRUE(registry.Holds(kHangul));
  EXPECT_EQ(TakeDialog(), "Changed nickname to " + std::string(kHangul));
}

TEST_F(ChangeNickname, TakenOrFailedCheckChargesNothing) {
  GoOnline();
  registry.Take("Taken1");
  info->Nickchange("Taken1");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(TakeDialog(), Text("ui_nickname_exist"));

  // The second attempt also shows that a refused change frees click again; otherwise it would be
  // ignored and no alert would appear.
  registry.FailWith(503);
  info->Nickchange("Other1");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(AlertShows("Error"));
  EXPECT_EQ(TakeDialog(), "");
  EXPECT_EQ(info->getGold(), InfoManager::kNickChangeCost);
  EXPECT_EQ(info->PlayerName, "OldName");
}

TEST_F(ChangeNickname, AFreeNameThatTheAddDoesNotRegisterChargesAndChangesNothing) {
  GoOnline();
  // Status 200 alone is not a registration: with an empty text or "free", the add still counts as
  // failed. Gold and name may change only after the add has succeeded, since by then the check has
  // already called the name free.
  const struct {
    int status;
    const char* text;
  } answers[] = {{500, "error"}, {507, "full"}, {200, ""}, {200, "free"}};
  for (const auto& a : answers) {
    SCOPED_TRACE(std::to_string(a.status) + " " + a.text);
    registry.AnswerAddWith(a.status, a.text);
    // The same name is used in each round, which works because a failed round leaves the profile
    // as it was.
    info->Nickchange("Fresh1");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(AlertShows("Error"));
    EXPECT_EQ(TakeDialog(), "");
    EXPECT_EQ(info->getGold(), InfoManager::kNickChangeCost);
    EXPECT_EQ(info->PlayerName, "OldName");
    EXPECT_EQ(SavedName(), "OldName");
  }
}

TEST_F(ChangeNickname, ChecksRunInOrderBeforeAnyRequest) {
  // Offline (single-player): the network box even for a name that is too short.
  info->Nickchange("ab");
  EXPECT_EQ(TakeDialog(), Text("ui_nickname_net"));
  GoOnline();
  // "ab" breaks the length rule as well, so the box that appears shows which check came first:
  // connection, then gold, then the name.
  info->addGold(-1);  // 1999: the gold box before any name rule
  info->Nickchange("ab");
  EXPECT_EQ(TakeDialog(), Text("need_coin"));
  // Restores the exact price, so that the cases below get past the gold check and are stopped by
  // their names.
  info->addGold(1);
  struct {
    const char* name;
    std::string dialog;
  } cases[] = {{"ab", Text("ui_nickname_length3")},
               {"abcdefghijklmno", ""},
               {"[b]bold", Text("ui_nickname_not")},
               {"bitchy", Text("ui_nickname_not")}};
  for (auto& c : cases) {
    info->Nickchange(c.name);
    EXPECT_EQ(TakeDialog(), c.dialog) << c.name;
  }
  // Set by hand, with no request running, so nothing will clear it; this has to stay the last
  // case.
  info->click = true;  // a request under way: ignored before everything else
  info->Nickchange("ab");
  EXPECT_EQ(TakeDialog(), "");
  // Covers the whole test: none of the refusals above sent anything to the registry.
  EXPECT_TRUE(registry.Calls().empty());
  EXPECT_EQ(info->getGold(), InfoManager::kNickChangeCost);
}

}  // namespace
}  // namespace nickname_test
