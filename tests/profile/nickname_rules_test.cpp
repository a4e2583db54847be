// The game's own name check and the registry's agree: every name that horde-nickd refuses is
// refused by the game before any request, with the invalid-name dialog (or, too long, in
// silence), and every name the registry takes passes the game's local checks.
#include <gtest/gtest.h>

#include <string>

#include "profile/info_manager.h"
#include "support/game/local_nickd.h"
#include "support/game/nickname_world.h"

namespace nickname_test {
namespace {

class NameRules : public NicknameWorld {
 protected:
  void SetUp() override {
    if (testing_support::NickdProcess::Binary().empty())
      GTEST_SKIP() << "horde-nickd is not built beside this test program";
    nickd = std::make_unique<LocalNickd>();
    ASSERT_TRUE(nickd->Running()) << nickd->Output();
    Start(nickd->Host());
  }
  std::string RegistryCheck(const std::string& name) { return nickd->Ask("check", name); }
  std::unique_ptr<LocalNickd> nickd;
};

TEST_F(NameRules, EveryNameTheRegistryRefusesIsRefusedLocally) {
  const struct {
    const char* what;
    std::string name;
    const char* dialogKey;  // the local refusal; "" for the silent one (too long)
  } refused[] = {
      {"a tab", "ab\tcd", "ui_nickname_not"},
      {"a line break", "ab\ncd", "ui_nickname_not"},
      {"an escape",
       "ab\x1b"
       "cd",
       "ui_nickname_not"},
      {"a delete",
       "ab\x7f"
       "cd",
       "ui_nickname_not"},
      {"a C1 control",
       "ab\xc2\x85"
       "cd",
       "ui_nickname_not"},
      {"a line separator",
       "ab\xe2\x80\xa8"
       "cd",
       "ui_nickname_not"},
      {"a paragraph separator",
       "ab\xe2\x80\xa9"
       "cd",
       "ui_nickname_not"},
      {"markup", "[FF0000]red", "ui_nickname_not"},
      {"malformed UTF-8",
       "ab\xff\xfe"
       "cd",
       "ui_nickname_not"},
      {"only spaces", "   ", "ui_nickname_not"},
      {"only ideographic and no-break spaces", "\u3000\u00a0\u3000", "ui_nickname_not"},
      {"a zero-width space",
       "ab\u200b"
       "cd",
       "ui_nickname_not"},
      {"a zero-width joiner",
       "ab\u200d"
       "cd",
       "ui_nickname_not"},
      {"a byte order mark",
       "\ufeff"
       "abcd",
       "ui_nickname_not"},
      {"a soft hyphen",
       "ab\u00ad"
       "cd",
       "ui_nickname_not"},
      {"a right-to-left override",
       "ab\u202e"
       "dc",
       "ui_nickname_not"},
      {"a tag character", "abc\U000E0041", "ui_nickname_not"},
      {"too short", "ab", "ui_nickname_length3"},
      {"too long", "abcdefghijklmno", ""},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RegistryCheck(c.name), "invalid");
    info->Nick(c.name);
    EXPECT_FALSE(info->click) << "no request was started";
    EXPECT_EQ(TakeDialog(), c.dialogKey[0] ? Text(c.dialogKey) : std::string());
    EXPECT_EQ(info->PlayerName, " ");
  }
  // What the registry takes goes past the local checks, to the registry.
  for (const std::string name : {"abc", "좀비 헌터", "ゾンビハンター1234567", "a&b=c+d#e", " a b "}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(RegistryCheck(name), "free");
    info->Nick(name);
    EXPECT_TRUE(info->click);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(info->PlayerName, name);
    EXPECT_EQ(RegistryCheck(name), "exist");
    TakeDialog();
  }
}

}  // namespace
}  // namespace nickname_test
