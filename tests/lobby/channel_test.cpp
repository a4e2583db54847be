// Channels and server changes: both restart the game through the start scene.
#include "lobby/channel_handover.h"
#include "support/game/lobby_world.h"
#include "ui/ui_text_box.h"

namespace lobby_test {
namespace {

class Restarts : public LobbyWorld {
 protected:
  // In a room of the saved choice, in the lobby.
  void Enter(int choice) {
    store->SetInt("ServerSelect", choice);
    store->Save();
    LoadMainScene();
    ASSERT_TRUE(RunUntilInRoom());
  }
  std::vector<UI_TextBox*> Boxes() { return UI()->WindowPanel->GetComponentsInChildren<UI_TextBox>(true); }
  void Press(const std::string& path) { ASSERT_TRUE(widgets::Press(world, path)) << path; }
  // Runs until a new ServerManager than `before` is in a room.
  bool RunUntilRestartedInRoom(const ServerManager* before) {
    return RunUntil([&] { return Server() && Server() != before && Server()->Connected && net->InRoom(); });
  }
};

TEST_F(Restarts, EmptyChannelNameAsksForOneAndStays) {
  Enter(0);
  ServerManager* before = Server();
  before->OnJoinChannel("", true, UI()->ChannelWindow.Get());
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->UL->Text(), Text("loby_channel_enter"));
  EXPECT_EQ(boxes[0]->UL->Width(), 350 - 38);  // the width of a 350 x 200 box
  RunFor(0.2);
  EXPECT_EQ(Server(), before);
  EXPECT_TRUE(net->InRoom());
}

TEST_F(Restarts, ChannelNameStartingWithABracketIsIgnored) {
  Enter(0);
  ServerManager* before = Server();
  UI()->ChannelWindow->SetActive(true);
  before->OnJoinChannel("[FF0000]red", false, UI()->ChannelWindow.Get());
  RunFor(0.2);
  EXPECT_EQ(Server(), before);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(On(UI()->ChannelWindow));
  EXPECT_EQ(before->customRoom, "X");
  EXPECT_FALSE(store->HasKey("ServerPendingChannel"));
}

// The secret toggle on makes a room that random matchmaking does not find.
class ChannelJoin : public Restarts, public ::testing::WithParamInterface<bool> {};

TEST_P(ChannelJoin, SurvivesTheRestartWithItsVisibility) {
  bool secret = GetParam();
  Enter(4);
  Press("UI/LobyPanel/ChannelButton");
  ASSERT_TRUE(On(UI()->ChannelWindow));
  world.Find("UI/Window/ChannelWindow/ChannelInput")->GetComponent<widgets::Input>()->Type("friends");
  if (secret) world.Find("UI/Window/ChannelWindow/SecretChannel")->GetComponent<widgets::Toggle>()->Tap();
  ServerManager* before = Server();
  Press("UI/Window/ChannelWindow/JoinButton");
  EXPECT_FALSE(On(UI()->ChannelWindow));

  ASSERT_TRUE(RunUntilRestartedInRoom(before));
  EXPECT_EQ(net->CurrentRoom()->name, "friends");
  EXPECT_EQ(net->CloudRegion(), "eu");  // the saved choice was kept
  const network::Room* room = cloud.Service("eu")->FindRoom("1", "friends");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Visible(), !secret);
  EXPECT_EQ(room->MaxPlayers(), 20);
  ServerManager& s = *Server();
  EXPECT_EQ(s.customRoom, "X");
  EXPECT_TRUE(s.customVisible);
  // The hand-over entries are gone, so a later restart does not return to the channel.
  EXPECT_FALSE(channel_handover::Take(*store).has_value());
  EXPECT_FALSE(store->HasKey("ServerPendingChannel"));
}

INSTANTIATE_TEST_SUITE_P(Lobby, ChannelJoin, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "secret" : "visible"; });

TEST_F(Restarts, SecretChannelIsNotFoundByRandomMatchmaking) {
  channel_handover::Leave(*store, {"hidden", false});
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  Peer& other = AddPeer();
  other.net->JoinRandomRoom();
  RunFor(0.3);
  EXPECT_FALSE(other.net->InRoom());
}

struct ServerButtonCase {
  int argument;
  int savedAfter;  // "ServerSelect" in the file after the call; 3 is the choice before
};

class ServerChange : public Restarts, public ::testing::WithParamInterface<ServerButtonCase> {};

TEST_P(ServerChange, SavesOnlyARealChoiceAndRestarts) {
  const ServerButtonCase& c = GetParam();
  Enter(3);
  ServerManager* before = Server();
  before->ConnectToSpeed(c.argument);
  EXPECT_EQ(FlushedInt("ServerSelect"), c.savedAfter);
  Frame();
  // The leaving manager does not answer the disconnect it asked for.
  EXPECT_FALSE(net->IsConnected());
  EXPECT_EQ(world.ActiveScene(), 0);
  ASSERT_TRUE(RunUntilRestartedInRoom(before));
  EXPECT_EQ(Server()->ConnServer, c.savedAfter);
}

INSTANTIATE_TEST_SUITE_P(Lobby, ServerChange,
                         ::testing::Values(ServerButtonCase{0, 3}, ServerButtonCase{-1, 3}, ServerButtonCase{14, 3},
                                           ServerButtonCase{5, 5}, ServerButtonCase{13, 13}),
                         [](const auto& test) {
                           int a = test.param.argument;
                           return a < 0 ? std::string("minus1") : "to" + std::to_string(a);
                         });

TEST_F(Restarts, ServerButtonRestartsWithItsChoice) {
  Enter(0);
  Press("UI/LobyPanel/ServerButton");
  ServerManager* before = Server();
  Press("UI/Window/ServerWindow/Server9");
  EXPECT_EQ(FlushedInt("ServerSelect"), 9);
  ASSERT_TRUE(RunUntilRestartedInRoom(before));
  EXPECT_EQ(net->CloudRegion(), "sa");
}

}  // namespace
}  // namespace lobby_test
