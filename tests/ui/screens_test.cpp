/*
 * Drives the built UI through its handlers and widget presses, then reads back which objects are
 * shown, what music is set and what is logged. The fixture adds two readers to its base, which
 * supplies the world and the objects the tests act on, such as ui, hub, game, controll and net. A
 * test usually picks a screen first, since buttons are pressed by their path under that screen's
 * panel. Results that need time, such as destruction, joining a room or log lines, are read after
 * one or more Steps.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/join_player.h"
#include "support/game/ui_world.h"
#include "ui/fps.h"
#include "ui/multifalse.h"
#include "ui/screen_log.h"
#include "ui/ui_alert_text.h"
#include "ui/window_manager.h"

namespace {

class Screens : public UiWorld {
 protected:
  // top, lobby, match, controller, timer, window root
  std::vector<bool> Shown() {
    // The order here fixes the column order of the expected lists in the screen table, so an entry
    // added or moved here has to move in each row too. ActiveSelf reads an object's own flag and
    // ignores whether its parents are shown.
    return {ui->TopPanel->ActiveSelf(),        ui->LobyPanel->ActiveSelf(), ui->GamePanel->ActiveSelf(),
            ui->ControllerPanel->ActiveSelf(), ui->Timer->ActiveSelf(),     ui->Window->gameObject().ActiveSelf()};
  }
  // No clip reads as an empty path, so callers can compare paths without testing the pointer.
  std::string MusicPath() { return hub->Music->clip ? hub->Music->clip->path : ""; }
};

TEST_F(Screens, EachScreenSwitchesTheSixObjectsAndStartsItsMusic) {
  struct Row {
    const char* screen;  // the handler's name
    std::vector<bool> shown;
    std::string music;  // prefix of the track; empty: the music is left as it was
    float factor;
  };
  // The rows run in this order on one world. The login row therefore starts with a match track
  // set, and a handler that cleared or switched the music would be noticed.
  const Row rows[] = {
      {"inLoby", {true, true, false, false, true, true}, "Music/Loby ", 1.0f},
      {"inGame", {true, false, true, true, true, true}, "Music/Game ", 0.4f},
      {"inLogin", {false, false, false, false, false, false}, "", 0},
  };
  for (const Row& row : rows) {
    std::string before = MusicPath();
    // The handler is looked up by its name, so this also fails if the name is no longer
    // registered.
    ASSERT_TRUE(ui->CallMethod(row.screen));
    EXPECT_EQ(Shown(), row.shown);
    if (row.music.empty()) {
      EXPECT_EQ(MusicPath(), before);
      continue;
    }
    // rfind with position 0 can match at the very start only, so a result of 0 means "begins
    // with". The prefix is compared because the track number differs from call to call.
    ASSERT_EQ(MusicPath().rfind(row.music, 0), 0u) << MusicPath();
    EXPECT_TRUE(hub->Music->IsPlaying());
    // The match plays at 0.4 of the default music volume, the lobby at the full default.
    EXPECT_FLOAT_EQ(hub->Music->volume, SoundManager::kDefaultMusicVolume * row.factor);
  }
}

TEST_F(Screens, EveryLobbyAndMatchTrackIsDrawnAndTrackZeroNever) {
  std::set<std::string> loby, match;
  // The track is drawn at random, so many rounds are needed. With even odds among four tracks, a
  // given one would stay unseen in 200 rounds with a chance of 0.75^200, about 1e-25.
  for (int i = 0; i < 200; ++i) {
    ui->inLoby();
    loby.insert(MusicPath());
    ui->inGame();
    match.insert(MusicPath());
  }
  // Comparing whole sets fails on an unexpected track as well as on a missing one, which is how a
  // drawn track 0 would show up.
  EXPECT_EQ(loby, (std::set<std::string>{"Music/Loby 1", "Music/Loby 2", "Music/Loby 3", "Music/Loby 4"}));
  EXPECT_EQ(match, (std::set<std::string>{"Music/Game 1", "Music/Game 2", "Music/Game 3"}));
}

TEST_F(Screens, TheLobbyHandsTheSpectatorCameraBackToItself) {
  // Cleared first, so that the true read below can come from inLoby alone.
  controll->inGameSpecter = false;
  ui->inLoby();
  EXPECT_TRUE(controll->inGameSpecter);
}

// The three ways of leaving a match.
TEST_F(Screens, ExitGameResetsTheSidesAndRemovesWhatThePlayerHas) {
  // The flags say which of the player's two objects exist when the match is left: the JoinPlayer
  // presence and the avatar.
  struct Row {
    const char* where;
    bool presence, avatar;
  };
  for (const Row& row :
       {Row{"lobby", false, false}, Row{"spectating", true, false}, Row{"with an avatar", true, true}}) {
    SCOPED_TRACE(row.where);
    ui->inGame();
    game->inGame = true;
    game->GameTeam = game->inGameTeam = PlayerTeam::Zombie;
    JoinPlayer* joined = row.presence ? &world.CreateObject("JoinPlayer").AddComponent<JoinPlayer>() : nullptr;
    // A Ref turns false once its object is destroyed, whereas a raw pointer would dangle. In the
    // lobby row both refs start null, so that row checks that leaving copes with having neither
    // object.
    engine::Ref<engine::GameObject> presence = joined ? &joined->gameObject() : nullptr;
    engine::Ref<engine::GameObject> avatar = row.avatar ? &world.CreateObject("Player") : nullptr;
    game->joinPlayer = joined;
    controll->PC = avatar;
    // An unrelated object that has to survive, to show that leaving does not clear the whole
    // world.
    auto& bystander = world.CreateObject("Bystander");

    ui->ExitGame();
    // A frame passes before the refs are read, so destruction put off to the end of the frame
    // counts too.
    Steps(1);
    EXPECT_FALSE(game->inGame);
    EXPECT_EQ(game->GameTeam, PlayerTeam::None);
    EXPECT_EQ(game->inGameTeam, PlayerTeam::None);
    EXPECT_TRUE(ui->LobyPanel->ActiveSelf());
    EXPECT_FALSE(ui->GamePanel->ActiveSelf());
    EXPECT_FALSE(presence);
    EXPECT_FALSE(avatar);
    EXPECT_TRUE(bystander.Alive());
    // Removed by hand because the next row runs in the same world.
    world.Destroy(&bystander);
  }
}

TEST_F(Screens, ExitGameDestroysNetworkObjectsThroughTheService) {
  world.RegisterPrefab("Test/Presence", [](engine::GameObject& root) { root.AddComponent<JoinPlayer>(); });
  ASSERT_TRUE(net->JoinRandomRoom());
  // Joining takes some frames. The loop gives up after five, and the assertion below then reports
  // the failure instead of hanging.
  for (int i = 0; i < 5 && !net->InRoom(); ++i) Steps(1);
  ASSERT_TRUE(net->InRoom());
  engine::GameObject* presence = net->Instantiate("Test/Presence", {}, {});
  ASSERT_NE(presence, nullptr);
  // Read while the object still exists, because the id is what the service is asked for after the
  // exit.
  int id = presence->GetComponent<network::NetworkView>()->ViewId();
  game->joinPlayer = presence->GetComponent<JoinPlayer>();
  ui->ExitGame();
  Steps(2);
  EXPECT_FALSE(game->joinPlayer);
  // Asking the service shows that the view has left its registry, not merely that the object is
  // gone.
  EXPECT_EQ(net->FindView(id), nullptr);
}

TEST_F(Screens, ExitButtonsAskFirstAndOnlyConfirmLeaves) {
  ui->inGame();
  game->inGame = true;
  ASSERT_TRUE(widgets::Press(world, "UI/GamePanel/ExitButton"));
  engine::GameObject* box = world.Find("UI/WindowPanel/TextBox");
  ASSERT_NE(box, nullptr);
  // The language key names the place the player goes to: leaving a match shows ui_loby_exit,
  // quitting from the lobby shows ui_game_exit.
  EXPECT_EQ(box->Find("UL")->GetComponent<widgets::Label>()->Text(), hub->Lang->getLang("ui_loby_exit"));
  EXPECT_EQ(box->Find("UT")->GetComponent<widgets::Sprite>()->Width(), 550);
  ASSERT_TRUE(widgets::Press(world, "UI/WindowPanel/TextBox/UB1"));  // cancel, on the right
  Steps(1);
  EXPECT_TRUE(game->inGame);
  // The cancelled box must be gone by now, otherwise the next lookup by the same path could find
  // the old one.
  EXPECT_EQ(world.Find("UI/WindowPanel/TextBox"), nullptr);

  ASSERT_TRUE(widgets::Press(world, "UI/GamePanel/ExitButton"));
  ASSERT_TRUE(widgets::Press(world, "UI/WindowPanel/TextBox/UB2"));  // confirm, on the left
  Steps(1);
  EXPECT_FALSE(game->inGame);
  EXPECT_TRUE(ui->LobyPanel->ActiveSelf());

  ui->inLoby();
  ASSERT_TRUE(widgets::Press(world, "UI/LobyPanel/ExitButton"));
  EXPECT_EQ(world.Find("UI/WindowPanel/TextBox/UL")->GetComponent<widgets::Label>()->Text(),
            hub->Lang->getLang("ui_game_exit"));
  ASSERT_TRUE(widgets::Press(world, "UI/WindowPanel/TextBox/UB2"));
  // Quitting is a request recorded in the world, so the test process goes on and can read it.
  EXPECT_TRUE(world.QuitRequested());
}

TEST_F(Screens, WindowsOpenAndCloseByTheirButtons) {
  WindowManager& w = *ui->Window;
  ui->inLoby();
  w.NickJoin_Open();
  EXPECT_EQ(
      std::vector<bool>({false, false, false, false, false, false}),
      std::vector<bool>({ui->TopPanel->ActiveSelf(), ui->LobyPanel->ActiveSelf(), ui->GamePanel->ActiveSelf(),
                         ui->ControllerPanel->ActiveSelf(), ui->Timer->ActiveSelf(), w.gameObject().ActiveSelf()}));
  // ActiveInHierarchy needs each parent to be active too. The window root was just found switched
  // off, so the nickname window cannot lie beneath it.
  EXPECT_TRUE(w.NickJoin->ActiveInHierarchy()) << "the first-nickname window stands alone on the login screen";
  w.NickJoin_Close();
  EXPECT_FALSE(w.NickJoin->ActiveSelf());

  // Brings back the lobby panel, which the nickname window had hidden, before its buttons are
  // pressed.
  ui->inLoby();
  ASSERT_TRUE(widgets::Press(world, "UI/LobyPanel/ShopButton"));
  EXPECT_TRUE(ui->CharWindow->ActiveInHierarchy());
  EXPECT_TRUE(w.ShopWindow->ActiveInHierarchy());
  ASSERT_TRUE(widgets::Press(world, "UI/Window/CharWindow/CharTab"));
  EXPECT_FALSE(w.ShopWindow->ActiveSelf());
  ASSERT_TRUE(widgets::Press(world, "UI/Window/CharWindow/Close"));
  EXPECT_FALSE(ui->CharWindow->ActiveSelf());
  ASSERT_TRUE(widgets::Press(world, "UI/LobyPanel/OptionButton"));
  EXPECT_TRUE(ui->OpotionWindow->ActiveInHierarchy());
  // Four buttons are pressed above, and three or more plays of the click are accepted.
  EXPECT_GE(PlaysOf("test/Button"), 3);
}

TEST_F(Screens, FrameRateShowsNothingUntilAFrameTimeIsKnownThenSettles) {
  auto* fps = world.Find("UI/FPS")->GetComponent<FPS>();
  fps->deltaTime = 0;
  fps->UL->SetText("");
  // With the frame time still 0 there is no rate to divide out, so the label has to stay as it
  // was.
  world.Step(0);  // a frame without time
  EXPECT_EQ(fps->UL->Text(), "");
  world.Step(1.0 / 60);
  // 600 fits a smoothed frame time that moves a tenth of the way from 0 to 1/60 s on its first
  // frame: that gives 1/600 s. After two more seconds the start value has faded and the reading is
  // 60.
  EXPECT_NEAR(std::stof(fps->UL->Text()), 600, 1);  // ten times the rate at first
  world.RunFor(2.0, 1.0 / 60);
  EXPECT_NEAR(std::stof(fps->UL->Text()), 60, 0.5);
}

TEST_F(Screens, MultifalseStopsItsLabelWrappingEachTimeItIsShown) {
  auto& obj = world.CreateObject("Line");
  auto& label = obj.AddComponent<widgets::Label>();
  obj.AddComponent<Multifalse>();
  // Set after Multifalse was added, so the switch off and on below has to clear it again.
  label.SetMultiLine(true);
  label.SetText("one\ntwo");
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_FALSE(label.MultiLine());
  EXPECT_EQ(label.VisibleLines(), (std::vector<std::string>{"one", "two"}));  // written breaks stay
}

TEST_F(Screens, EveryFieldIsBoundAndEveryWidgetLiesOnTheReferenceScreen) {
  EXPECT_TRUE(ui->Window && ui->TopPanel && ui->LobyPanel && ui->GamePanel && ui->WindowPanel && ui->ControllerPanel &&
              ui->Loading && ui->Server && ui->Timer && ui->Chat && ui->ChatInput && ui->ChatSlider && ui->HP &&
              ui->GameTimeText && ui->HumanLimit && ui->ZombieLimit && ui->GameInfoText && ui->AlertText &&
              ui->AlertText2 && ui->TopInfoText && ui->CountText && ui->Info_CoinText && ui->Info_Coin2Text &&
              ui->Info_LevelText && ui->Info_LevelExp && ui->Char_ZombieSlot && ui->Char_HumanSlot &&
              ui->ZombiePickEff && ui->HumanPickEff && ui->ZombieUpgradeEff && ui->ZombieUpgradeSucessEff &&
              ui->ZombieUpgradeFailEff && ui->CharWindow && ui->ChannelWindow && ui->ServerWindow &&
              ui->OpotionWindow && ui->SecretToggle);
  EXPECT_TRUE(ui->Window->NickJoin && ui->Window->CharWindow && ui->Window->ShopWindow);
  // The argument true takes in inactive objects, so widgets of hidden windows are measured as
  // well.
  for (auto* w : world.Find("UI")->GetComponentsInChildren<widgets::Widget>(true)) {
    // The reference screen is 1280 by 720 with its origin in the centre. A widget at x = 600 with
    // a width of 50 would end at 650 and fail.
    widgets::Rect r = w->ScreenRect();
    EXPECT_GE(r.x, -640) << w->gameObject().Path();
    EXPECT_GE(r.y, -360) << w->gameObject().Path();
    EXPECT_LE(r.x + r.width, 640) << w->gameObject().Path();
    EXPECT_LE(r.y + r.height, 360) << w->gameObject().Path();
  }
}

TEST_F(Screens, TheScreenLogWritesChangedLinesOnceAsPlainText) {
  std::vector<std::string> lines;
  world.SetLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  world.Find("UI")->AddComponent<ScreenLog>();
  Steps(1);
  // The first frame may log the texts already on screen. They are dropped so that what follows
  // comes from the new alert.
  lines.clear();
  ui->AlertText->addText("[FFA7A7]Zombie[-] wins", 2);
  Steps(3);
  int found = 0;
  // The comparison adds 1 for each matching line, so three frames with the same text must still
  // give a total of 1.
  for (auto& l : lines) found += l.find("screen AlertText: Zombie wins") != std::string::npos;
  EXPECT_EQ(found, 1);
  for (auto& l : lines) EXPECT_EQ(l.find("[FFA7A7]"), std::string::npos) << l;
}

TEST_F(Screens, TheScreenLogTellsEachChangeOfTheConnectionAndOfTheLoadingOverlay) {
  std::vector<std::string> lines;
  // Keeps lines that contain one of the topics and cuts off whatever precedes it, so the expected
  // list does not depend on the log's own prefix.
  world.SetLogSink([&](engine::LogLevel, const std::string& line) {
    for (const char* topic : {"network: ", "screen: loading ", "screen AlertText: "})
      if (auto at = line.find(topic); at != std::string::npos) lines.push_back(line.substr(at));
  });
  world.Find("UI")->AddComponent<ScreenLog>();
  // Fixes the overlay's state before the first frame, because the log reports the starting state
  // as well as later changes.
  ui->Loading->SetActive(false);
  Steps(1);
  ui->Loading->SetActive(true);
  Steps(1);
  Steps(1);  // nothing changed: nothing logged
  ASSERT_TRUE(net->JoinRandomRoom());
  Steps(3);
  ui->Loading->SetActive(false);
  ui->AlertText->addText("first\nsecond", 2);  // several lines become one log line
  Steps(1);
  // The whole list is compared, so order counts and an extra line from the idle frame would fail.
  EXPECT_EQ(lines, (std::vector<std::string>{"network: connected, offline", "screen: loading off", "screen: loading on",
                                             "network: joining a room, offline", "network: in a room, offline",
                                             "screen: loading off", "screen AlertText: first|second"}));
}

}  // namespace
