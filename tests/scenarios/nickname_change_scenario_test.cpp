// The nickname change end to end: two game clients in a room, the change window opened from
// the shop, a local horde-nickd as the registry; the new name reaches the other player.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/widgets.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "scenarios/game_room.h"
#include "support/game/local_nickd.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_manager.h"

namespace scenario {
namespace {

constexpr const char* kButton = "UI/Window/NickChangeWindow/NickChangeButton";

class NicknameChange : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::NickdProcess::Binary().empty())
      GTEST_SKIP() << "horde-nickd is not built beside this test program";
    nickd = std::make_unique<nickname_test::LocalNickd>();
    ASSERT_TRUE(nickd->Running()) << nickd->Output();
    setenv("HORDE_NICKNAME_HOST", nickd->Host().c_str(), 1);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(room.AddClient());
      engine::World::Scope scope(room.World(i));
      room.Hub(i).Info->setName(i == 0 ? "Oldname" : "Watcher");
      room.Hub(i).UI->Window->NickJoin_Close();
      room.Hub(i).UI->inLoby();
    }
  }
  void TearDown() override { unsetenv("HORDE_NICKNAME_HOST"); }

  // Steps the room with short real pauses, for the registry's answers.
  bool RunUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      room.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::string Registry(const std::string& type, const std::string& name) { return nickd->Ask(type, name); }
  InfoManager& Info() { return *room.Hub(0).Info; }
  void SetGold(int gold) {
    engine::World::Scope scope(room.World(0));
    Info().addGold(gold - Info().getGold());
  }
  // Types a name into the change window and presses its button, then waits for the flow.
  void Submit(const std::string& name) {
    engine::World::Scope scope(room.World(0));
    room.World(0).Find("UI/Window/NickChangeWindow/NickChangeInput")->GetComponent<widgets::Input>()->Type(name);
    ASSERT_TRUE(widgets::Press(room.World(0), kButton));
  }
  bool Idle() { return !Info().click && !room.Hub(0).UI->Loading->ActiveSelf(); }
  // The newest dialog's text; closes every dialog.
  std::string TakeDialog() {
    auto boxes = room.Hub(0).UI->WindowPanel->GetComponentsInChildren<UI_TextBox>(true);
    std::string text = boxes.empty() ? "" : boxes.back()->UL->Text();
    for (UI_TextBox* b : boxes) room.World(0).Destroy(&b->gameObject());
    room.Step();
    return text;
  }
  std::string Text(const std::string& key) { return room.Hub(0).Lang->getLang(key); }

  std::unique_ptr<nickname_test::LocalNickd> nickd;
  GameRoom room;
};

TEST_F(NicknameChange, FromTheShopForTwoThousandGoldOnceTheRegistryHasTheName) {
  ASSERT_TRUE(room.Net(0).InRoom());
  ASSERT_FALSE(room.Net(0).OfflineMode());
  // The shop's button opens the change window.
  ASSERT_TRUE(widgets::Press(room.World(0), "UI/LobyPanel/ShopButton"));
  ASSERT_TRUE(widgets::Press(room.World(0), "UI/Window/CharWindow/ShopWindow/NickChange"));
  ASSERT_TRUE(room.World(0).Find("UI/Window/NickChangeWindow")->ActiveInHierarchy());

  SetGold(1999);
  Submit("Newname");
  EXPECT_FALSE(Info().click) << "no request";
  EXPECT_EQ(TakeDialog(), Text("need_coin"));

  SetGold(2500);
  ASSERT_EQ(Registry("add", "Takenname"), "ok");
  Submit("Takenname");
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(TakeDialog(), Text("ui_nickname_exist"));
  EXPECT_EQ(Info().getGold(), 2500);
  EXPECT_EQ(Info().PlayerName, "Oldname");

  Submit("Newname");
  EXPECT_TRUE(Info().click);
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(TakeDialog(), "Changed nickname to Newname");
  EXPECT_EQ(Info().getGold(), 500);
  EXPECT_EQ(Info().PlayerName, "Newname");
  EXPECT_EQ(EncryptedPrefs::Install(room.World(0)).GetString("Name"), "Newname");
  EXPECT_EQ(Registry("check", "Newname"), "exist");
  EXPECT_TRUE(room.Hub(0).UI->LobyPanel->ActiveSelf()) << "still in the lobby";

  // The same name again is taken now: nothing more is charged.
  SetGold(2500);
  Submit("Newname");
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(TakeDialog(), Text("ui_nickname_exist"));
  EXPECT_EQ(Info().getGold(), 2500);

  // The other player, in the lobby, reads the new name when this one enters the match.
  size_t seen = room.Hub(1).UI->Chat->Lines().size();
  ASSERT_TRUE(room.PressPlay(0));
  ASSERT_TRUE(room.RunUntil([&] { return room.Hub(1).UI->Chat->Lines().size() > seen; }, 3));
  EXPECT_EQ(widgets::StripMarkup(room.Hub(1).UI->Chat->Lines().back()), "Newname has joined the game");
}

}  // namespace
}  // namespace scenario
