// The room's chat with three game clients in three languages: lines through the profanity
// filter, the sides kept apart in a visible room, forged lines, the block list across a
// restart, and secret mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/player_controller.h"
#include "lobby/list_user_block.h"
#include "lobby/server_manager.h"
#include "lobby/user_list.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "match/join_player.h"
#include "platform/widgets.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "scenarios/game_room.h"
#include "text/lang_manager.h"
#include "ui/name_text_3d.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_manager.h"

namespace scenario {
namespace {

const char* const kNames[] = {"Alpha", "FFF", "Charlie"};
const char* const kLanguages[] = {"en", "ko", "ja"};

class ChatScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    Arrive();
    Play();
  }
  // The three clients, named, in the lobby of one room.
  void Arrive() {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(room.AddClient(kLanguages[i])) << "client " << i;
      Name(i);
    }
  }
  // All press play and see each other's presences.
  void Play() {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(room.PressPlay(i));
    ASSERT_TRUE(room.RunUntil([&] { return AllSee(3); }, 5));
    room.RunFor(0.5);  // the join lines
  }
  // Gives client i its name and the lobby, as the first-nickname window would.
  void Name(int i) {
    engine::World::Scope scope(room.World(i));
    MainManager& hub = room.Hub(i);
    hub.Info->setName(kNames[i]);
    hub.UI->Window->NickJoin_Close();
    hub.UI->inLoby();
  }
  bool AllSee(int presences) {
    for (int i = 0; i < room.Size(); ++i)
      if (static_cast<int>(room.Hub(i).L_JoinPlayer->ChildCount()) != presences) return false;
    return true;
  }
  // Client i types a line and presses enter.
  void Say(int i, const std::string& text) {
    engine::World::Scope scope(room.World(i));
    room.Hub(i).UI->ChatInput->Type(text);
    room.Hub(i).UI->ChatInput->Submit();
  }
  // The chat lines of client i as the player reads them, from the mark on.
  std::vector<std::string> Read(int i) {
    std::vector<std::string> out;
    const auto& lines = room.Hub(i).UI->Chat->Lines();
    for (size_t k = marks[i]; k < lines.size(); ++k) out.push_back(widgets::StripMarkup(lines[k]));
    return out;
  }
  void Mark() {
    for (int i = 0; i < 3; ++i) marks[i] = room.Hub(i).UI->Chat->Lines().size();
  }
  // Client `in`'s copy of the presence of client `of`.
  JoinPlayer* Presence(int in, int of) {
    for (engine::GameObject* child : room.Hub(in).L_JoinPlayer->Children()) {
      auto* p = child->GetComponent<JoinPlayer>();
      if (p && p->pv->OwnerActor() == room.Net(of).LocalActorNumber()) return p;
    }
    return nullptr;
  }
  GameManager& Game(int i) { return *room.Hub(i).Game; }

  GameRoom room;
  size_t marks[3] = {0, 0, 0};
};

TEST_F(ChatScenario, LinesPassTheFilterOfTheSenderAndOfEachReceiversLanguages) {
  Mark();
  Say(0, "hi 씨발 死ね fuck");  // English: only the English word is masked before sending
  Say(1, "씨발 fuck ok");       // Korean: both masked before sending
  Say(2, "死ね fuck ok");       // Japanese: both masked before sending
  room.RunFor(0.3);
  EXPECT_EQ(Read(0), (std::vector<std::string>{"Alpha:hi 씨발 死ね fuck", "FFF:** **** ok", "Charlie:** **** ok"}))
      << "the own line shows as typed";
  EXPECT_EQ(Read(1), (std::vector<std::string>{"FFF:씨발 fuck ok", "Alpha:hi ** 死ね ****", "Charlie:** **** ok"}));
  EXPECT_EQ(Read(2), (std::vector<std::string>{"Charlie:死ね fuck ok", "Alpha:hi 씨발 ** ****", "FFF:** **** ok"}));
  // Markup, line breaks and length: checked by the sender, and again on receipt.
  Mark();
  Say(0, "[FF0000]red");
  {
    engine::World::Scope scope(room.World(0));
    std::string longLine = "[B7F0B1]Alpha[FFFFFF]:  [b]two\nlines" + std::string(100, 'x') + "  ";
    Presence(0, 0)->pv->Rpc("ChatRecive", network::Target::Others, {longLine, 0});
  }
  room.RunFor(0.3);
  EXPECT_TRUE(Read(0).empty()) << "a line with markup is not sent";
  EXPECT_EQ(room.Hub(0).UI->ChatInput->Value(), "") << "the input is emptied all the same";
  ASSERT_EQ(Read(1).size(), 1u);
  EXPECT_EQ(Read(1)[0], "Alpha:" + ("[b]twolines" + std::string(100, 'x')).substr(0, 60));
}

TEST_F(ChatScenario, AForgedLineOnAnotherPlayersPresenceIsShownNowhere) {
  Mark();
  {
    engine::World::Scope scope(room.World(2));
    // Client 2 speaks through client 1's presence, as "FFF".
    Presence(2, 1)->pv->Rpc("ChatRecive", network::Target::Others, {"[B2CCFF]FFF[FFFFFF]:give me gold", 1});
    Presence(2, 1)->pv->Rpc("ChatReciveJoin", network::Target::Others, {"Admin"});
    // And "ChatReciveAll" is no call of the game's.
    Presence(2, 2)->pv->Rpc("ChatReciveAll", network::Target::Others, {"[FF0000]SERVER: you are banned"});
  }
  room.RunFor(0.3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Read(i).empty()) << "client " << i;
}

TEST_F(ChatScenario, TheSidesDoNotHearEachOtherInAVisibleRoom) {
  ASSERT_TRUE(room.Net(0).CurrentRoom()->isVisible);
  ASSERT_TRUE(room.RunUntil(
      [&] {
        for (int i = 0; i < 3; ++i)
          if (Game(i).GameTeam != PlayerTeam::Human && Game(i).GameTeam != PlayerTeam::Zombie) return false;
        return true;
      },
      60));
  std::vector<int> zombies, humans;
  for (int i = 0; i < 3; ++i) (Game(i).GameTeam == PlayerTeam::Zombie ? zombies : humans).push_back(i);
  ASSERT_FALSE(zombies.empty());
  ASSERT_FALSE(humans.empty());
  room.RunFor(1.0);  // every client has every avatar, named 0.5 s after its first frame
  Mark();
  Say(zombies[0], "brains");
  Say(humans[0], "run");
  {
    // A survivor claiming to be a zombie is still heard as the survivor it is.
    engine::World::Scope scope(room.World(humans[0]));
    Presence(humans[0], humans[0])->pv->Rpc("ChatRecive", network::Target::Others, {"[FFA7A7]x[FFFFFF]:psst", 2});
  }
  room.RunFor(0.3);
  auto heard = [&](int i, const std::string& what) {
    auto lines = Read(i);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(":" + what); });
  };
  for (int i : zombies) {
    EXPECT_FALSE(heard(i, "run")) << "zombie " << i;
    EXPECT_FALSE(heard(i, "psst")) << "zombie " << i;
  }
  for (int i : humans) {
    if (i != humans[0]) {
      EXPECT_TRUE(heard(i, "run")) << "survivor " << i;
      EXPECT_TRUE(heard(i, "psst")) << "survivor " << i;
    }
    EXPECT_FALSE(heard(i, "brains")) << "survivor " << i;
  }
  for (int i : zombies) {
    if (i != zombies[0]) {
      EXPECT_TRUE(heard(i, "brains")) << "zombie " << i;
    }
  }
}

TEST_F(ChatScenario, ABlockedPlayerStaysUnheardAfterARestartAndOnlyTheChosenPlayerIsToggled) {
  ListUserBlock& block = *room.World(0).Find("UI/ChatPanel/ListUserBlock")->GetComponent<ListUserBlock>();
  ASSERT_TRUE(widgets::Press(room.World(0), "UI/ChatPanel/BlockButton"));
  ASSERT_TRUE(block.UP->IsOpen());
  // The heading and the two others; never the own presence.
  EXPECT_EQ(block.UP->Items(),
            (std::vector<std::string>{"[b][FFD9FA]- Block chats -", "[FFFFFF]FFF", "[FFFFFF]Charlie"}));
  {
    engine::World::Scope scope(room.World(0));
    block.UP->Select(2);  // "[FFFFFF]Charlie" holds "FFF" too
  }
  EXPECT_FALSE(block.gameObject().ActiveSelf());
  EXPECT_TRUE(Presence(0, 2)->ChatBlock);
  EXPECT_FALSE(Presence(0, 1)->ChatBlock) << "FFF is not toggled by another player's line";
  EXPECT_EQ(room.Hub(0).Info->BlockList, (std::vector<std::string>{"GM", "Charlie"}));
  EXPECT_EQ(widgets::StripMarkup(room.Hub(0).UI->Chat->Lines().back()), "Charlie Chat OFF");
  ASSERT_TRUE(widgets::Press(room.World(0), "UI/ChatPanel/BlockButton"));
  EXPECT_EQ(block.UP->Items()[2], "[FF0000]Charlie");
  {
    engine::World::Scope scope(room.World(0));
    block.UP->Select(0);  // the heading: nobody
  }
  EXPECT_EQ(room.Hub(0).Info->BlockList, (std::vector<std::string>{"GM", "Charlie"}));

  Mark();
  Say(2, "can you hear me");
  room.RunFor(0.3);
  EXPECT_TRUE(Read(0).empty());
  EXPECT_EQ(Read(1), std::vector<std::string>{"Charlie:can you hear me"});

  // Client 0 restarts through the start scene and comes back into the room and the match.
  {
    engine::World::Scope scope(room.World(0));
    room.World(0).LoadScene(0);
  }
  room.Step(2);  // the start scene replaces the main one
  ASSERT_EQ(room.World(0).ActiveScene(), 0);
  ASSERT_TRUE(room.RunUntil(
      [&] {
        MainManager* hub = room.World(0).GetSingleton<MainManager>();
        return hub && hub->Server && hub->Server->Connected && room.Net(0).InRoom();
      },
      10));
  Name(0);
  ASSERT_TRUE(room.PressPlay(0));
  ASSERT_TRUE(room.RunUntil([&] { return AllSee(3) && Presence(0, 2); }, 5));
  EXPECT_TRUE(Presence(0, 2)->ChatBlock);
  EXPECT_FALSE(Presence(0, 1)->ChatBlock);
  marks[0] = room.Hub(0).UI->Chat->Lines().size();
  Say(2, "still there?");
  Say(1, "hello again");
  room.RunFor(0.3);
  EXPECT_EQ(Read(0), std::vector<std::string>{"FFF:hello again"});
}

TEST_F(ChatScenario, ThePlayerListsShowTheJoinedPlayersOnceThereAreEnoughAndTheSides) {
  {
    engine::World::Scope scope(room.World(0));
    room.Hub(0).UI->ExitGame();  // back in the lobby: the two others are in the match
  }
  room.RunFor(0.5);
  UserList& joined = *room.World(0).Find("UI/LobyPanel/UserList")->GetComponent<UserList>();
  auto refresh = [&](int need) {
    joined.UserlistUserView = need;
    joined.gameObject().SetActive(false);
    joined.gameObject().SetActive(true);
    room.Step(2);
    return widgets::StripMarkup(joined.label->Text());
  };
  EXPECT_EQ(refresh(3), "");
  EXPECT_FALSE(joined.ListBack->ActiveSelf());
  EXPECT_EQ(refresh(2), "FFF (Lv.1)\nCharlie (Lv.1)\n\n-  2  -");
  EXPECT_TRUE(joined.ListBack->ActiveSelf());

  ASSERT_TRUE(
      room.RunUntil([&] { return room.Hub(1).L_Human->ChildCount() + room.Hub(1).L_Zombie->ChildCount() > 0; }, 60));
  room.RunFor(3.5);
  UserList& sides = *room.World(1).Find("UI/GamePanel/TeamList")->GetComponent<UserList>();
  std::string text = widgets::StripMarkup(sides.label->Text());
  size_t count = room.Hub(1).L_Human->ChildCount() + room.Hub(1).L_Zombie->ChildCount();
  EXPECT_TRUE(text.ends_with("-  " + std::to_string(count) + "  -")) << text;
  for (auto [key, side] : {std::pair{"team_zombie", &MainManager::L_Zombie}, {"team_human", &MainManager::L_Human}}) {
    bool listed = text.find(widgets::StripMarkup(room.Hub(1).Lang->getLang(key))) != std::string::npos;
    EXPECT_EQ(listed, (room.Hub(1).*side)->ChildCount() > 0) << key << ": " << text;
  }
  EXPECT_NE(text.find("(AI)"), std::string::npos) << "bots fill the room: " << text;
}

// Secret mode is chosen in the lobby, before play.
class SecretScenario : public ChatScenario {
 protected:
  void SetUp() override { Arrive(); }
};

TEST_F(SecretScenario, SecretModeIsChargedEachRoundAsASurvivorAndHidesTheNameTag) {
  // The newest dialog of client i as "width x height: text"; every dialog is closed.
  auto dialog = [&](int i) -> std::string {
    auto boxes = room.Hub(i).UI->WindowPanel->GetComponentsInChildren<UI_TextBox>(true);
    std::string text = boxes.empty() ? ""
                                     : engine::Concat(boxes.back()->UT->Width(), "x", boxes.back()->UT->Height(), ": ",
                                                      boxes.back()->UL->Text());
    for (UI_TextBox* b : boxes) room.World(i).Destroy(&b->gameObject());
    return text;
  };
  auto tap = [&](int i) {
    engine::World::Scope scope(room.World(i));
    room.Hub(i).UI->SecretToggle->Tap();
  };
  for (int i = 0; i < 3; ++i) {
    {
      engine::World::Scope scope(room.World(i));
      room.Hub(i).Info->addGold(100);
    }
    tap(i);  // the first change arms the toggle and changes nothing
    EXPECT_FALSE(Game(i).inSecret);
    EXPECT_FALSE(room.Hub(i).UI->SecretToggle->Value());
    EXPECT_EQ(dialog(i), "");
    tap(i);
    EXPECT_TRUE(Game(i).inSecret);
    EXPECT_TRUE(room.Hub(i).UI->SecretToggle->Value());
    EXPECT_EQ(dialog(i), "800x380: " + room.Hub(i).Lang->getLang("secret_on"));
  }
  Play();
  ASSERT_TRUE(room.RunUntil(
      [&] {
        for (int i = 0; i < 3; ++i)
          if (Game(i).GameTeam == PlayerTeam::None) return false;
        return true;
      },
      60));
  room.RunFor(1.0);  // every client has every avatar, named 0.5 s after its first frame
  int survivors = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kNames[i]);
    if (Game(i).GameTeam == PlayerTeam::Zombie) {
      EXPECT_EQ(room.Hub(i).Info->getGold(), 100) << "a zombie does not pay";
      continue;
    }
    ++survivors;
    EXPECT_EQ(room.Hub(i).Info->getGold(), 80);
    for (int other = 0; other < 3; ++other) {
      Player_Controller* seen = nullptr;
      for (engine::GameObject* child : room.Hub(other).L_Human->Children())
        if (auto* a = child->GetComponent<Player_Controller>(); a && a->PlayerName == kNames[i]) seen = a;
      ASSERT_NE(seen, nullptr) << "on client " << other;
      EXPECT_TRUE(seen->Secret);
      EXPECT_EQ(seen->NameText && seen->NameText->Shown(), other == i) << "the tag on client " << other;
    }
  }
  EXPECT_GT(survivors, 0);
  EXPECT_LT(survivors, 3);
  // Switched off again in the lobby, with its own dialog.
  {
    engine::World::Scope scope(room.World(1));
    room.Hub(1).UI->ExitGame();
  }
  tap(1);
  EXPECT_FALSE(Game(1).inSecret);
  EXPECT_FALSE(room.Hub(1).UI->SecretToggle->Value());
  EXPECT_EQ(dialog(1), "600x260: " + room.Hub(1).Lang->getLang("secret_off"));
}

}  // namespace
}  // namespace scenario
