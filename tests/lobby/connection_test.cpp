// The poll, the start of a connection for every server choice, and the disconnect causes.
#include "support/game/lobby_world.h"

namespace lobby_test {
namespace {

using network::DisconnectCause;

struct ChoiceCase {
  int choice;
  std::string region;   // the fixed region set for it; "-" when the settings stay as they were
  std::string nameKey;  // its display name; empty: Servername stays " "
  std::string joined;   // the region of the room joined; empty: the offline room
  int savedAfterJoin;   // "ServerSelect" once the room is joined (not flushed)
};

class ServerChoices : public LobbyWorld, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ServerChoices, FirstFramePollConnectsWithTheSavedChoice) {
  const ChoiceCase& c = GetParam();
  store->SetInt("ServerSelect", c.choice);
  net->Settings() = {"earlier-app", "eu"};
  LoadMainScene();
  ASSERT_NE(Server(), nullptr);
  EXPECT_TRUE(Server()->IsInvoking("ConnectCheck"));
  EXPECT_EQ(net->State(), network::ClientState::Disconnected);

  Frame();  // the scene's first frame: the poll runs in its timer pass
  ServerManager& s = *Server();
  EXPECT_EQ(s.ConnServer, c.choice);
  EXPECT_FALSE(s.ConnectInUpdate);
  EXPECT_FALSE(s.Connected);
  EXPECT_EQ(FlushedInt("ServerSelect"), c.choice);
  EXPECT_EQ(net->GameVersion(), "1");
  EXPECT_EQ(s.Servername, c.nameKey.empty() ? " " : Text(c.nameKey));
  if (c.region == "-") {
    EXPECT_EQ(net->Settings().appId, "earlier-app");
    EXPECT_EQ(net->Settings().fixedRegion, "eu");
  } else {
    EXPECT_EQ(net->Settings().appId, kServerKey);
    EXPECT_EQ(net->Settings().fixedRegion, c.region);
  }
  bool single = c.choice == 13;
  EXPECT_EQ(net->OfflineMode(), single);
  // Single player leaves the screen alone; every other choice shows the connecting screen.
  EXPECT_EQ(On(UI()->Loading), !single);
  EXPECT_EQ(On(UI()->Server), !single);
  EXPECT_FALSE(On(UI()->Chat));
  if (!single) {
    EXPECT_EQ(s.ServerLabel->Text(), Text("server_connecting"));
  }

  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_EQ(net->CloudRegion(), c.joined);
  EXPECT_EQ(store->GetInt("ServerSelect"), c.savedAfterJoin);
  EXPECT_EQ(FlushedInt("ServerSelect"), c.choice);
}

std::vector<ChoiceCase> AllChoices() {
  static const char* keys[] = {"server_kor",      "server_japan",   "server_sasia",  "server_europe",
                               "server_east_us",  "server_west_us", "server_canada", "server_aus",
                               "server_samerica", "server_in",      "server_rus",    "server_ruse"};
  static const char* regions[] = {"kr", "jp", "asia", "eu", "us", "usw", "cae", "au", "sa", "@in", "ru", "rue"};
  // The best region is what the service picks (the cloud's "kr"); the join then saves it.
  std::vector<ChoiceCase> cases = {{0, "", "server_best", "kr", 1}};
  for (int i = 1; i <= 12; ++i) cases.push_back({i, regions[i - 1], keys[i - 1], regions[i - 1], i});
  cases.push_back({13, "-", "server_single", "", 0});
  // Outside the table: the settings as they are (here "eu"), which the join then records.
  cases.push_back({99, "-", "", "eu", 4});
  cases.push_back({-1, "-", "", "eu", 4});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Lobby, ServerChoices, ::testing::ValuesIn(AllChoices()), [](const auto& test) {
  int c = test.param.choice;
  return c < 0 ? std::string("minus") + std::to_string(-c) : "choice" + std::to_string(c);
});

// ---- disconnect causes ---------------------------------------------------------------------

struct CauseCase {
  DisconnectCause cause;
  enum { Rearm, Reconnect, Offline } effect;
};

class DisconnectCauses : public LobbyWorld, public ::testing::WithParamInterface<CauseCase> {};

TEST_P(DisconnectCauses, LeadToANewAttemptOrToSinglePlayer) {
  const CauseCase& c = GetParam();
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  ServerManager& s = *Server();
  UI()->Loading->SetActive(false);

  s.OnDisconnected(c.cause);
  bool offline = c.effect == CauseCase::Offline;
  EXPECT_EQ(net->OfflineMode(), offline);
  EXPECT_EQ(s.ConnectInUpdate, c.effect == CauseCase::Rearm);
  EXPECT_EQ(s.Connected, c.effect != CauseCase::Rearm);
  if (!offline) {
    EXPECT_EQ(s.ServerLabel->Text(), "");
    EXPECT_TRUE(On(UI()->Loading));
    EXPECT_TRUE(On(UI()->Server));
  }
  std::string alert = Text("serverdisconnect");
  RunFor(0.07);
  EXPECT_FALSE(AlertShows(alert));
  RunFor(0.06);
  EXPECT_EQ(AlertShows(alert), offline);
  if (offline) {
    // The offline room follows at once, in the lobby with the chat off.
    ASSERT_TRUE(RunUntilInRoom());
    EXPECT_TRUE(On(UI()->LobyPanel));
    EXPECT_FALSE(On(UI()->Chat));
    EXPECT_FALSE(On(UI()->ChatInput));
    EXPECT_EQ(s.Servername, Text("server_single"));
  }
}

INSTANTIATE_TEST_SUITE_P(Lobby, DisconnectCauses,
                         ::testing::Values(CauseCase{DisconnectCause::Exception, CauseCase::Rearm},
                                           CauseCase{DisconnectCause::ServerTimeout, CauseCase::Rearm},
                                           CauseCase{DisconnectCause::RequestedByClient, CauseCase::Rearm},
                                           CauseCase{DisconnectCause::ClientTimeout, CauseCase::Reconnect},
                                           CauseCase{DisconnectCause::MaxUsersReached, CauseCase::Offline},
                                           CauseCase{DisconnectCause::Other, CauseCase::Offline},
                                           CauseCase{DisconnectCause::None, CauseCase::Offline}),
                         [](const auto& test) {
                           std::string n = network::DisconnectCauseName(test.param.cause);
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// ---- the same causes as the service reports them --------------------------------------------

using Connection = LobbyWorld;

TEST_F(Connection, BrokenLinkIsRepairedByTheNextPoll) {
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  cloud.BreakLink("me");
  ASSERT_TRUE(RunUntil([&] { return !Server()->Connected; }));
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_FALSE(net->OfflineMode());
  EXPECT_EQ(UI()->Chat->Lines().size(), 1u);  // cleared on the new join
}

TEST_F(Connection, ClientTimeoutReconnectsToTheSameServer) {
  store->SetInt("ServerSelect", 8);
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  cloud.SetSilent("me", true);
  ASSERT_TRUE(RunUntil([&] { return net->State() == network::ClientState::ConnectingToMaster; }, 15));
  EXPECT_TRUE(On(UI()->Loading));
  EXPECT_EQ(Server()->ServerLabel->Text(), "");
  cloud.SetSilent("me", false);
  // The attempt made during the silence is lost; the service's own time-out brings the next.
  ASSERT_TRUE(RunUntilInRoom(15));
  EXPECT_EQ(net->CloudRegion(), "au");
  EXPECT_FALSE(net->OfflineMode());
}

TEST_F(Connection, PollRearmsWhenTheRoomConnectionIsGoneWithoutACallback) {
  store->SetInt("ServerSelect", 13);
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  net->SetOfflineMode(false);  // closes the local room without a callback
  ASSERT_TRUE(RunUntil([&] { return Server()->ConnectInUpdate; }, 0.2));
  EXPECT_FALSE(Server()->Connected);
  // The single-player choice lasted one start: the next attempt goes online.
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_EQ(Server()->ConnServer, 0);
  EXPECT_EQ(net->CloudRegion(), "kr");
}

TEST_F(Connection, UnreachableRegionFallsBackToSinglePlayer) {
  // Outside the table the stored settings are used: a region the cloud does not serve.
  store->SetInt("ServerSelect", 99);
  net->Settings() = {kServerKey, "nowhere"};
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_TRUE(net->OfflineMode());
  EXPECT_TRUE(On(UI()->LobyPanel));
  RunFor(0.15);
  EXPECT_TRUE(AlertShows(Text("serverdisconnect")));
}

// ---- a session left alone -------------------------------------------------------------------

struct SessionCase {
  const char* name;
  int choice;
  double seconds;
  friend void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }
};

class Sessions : public LobbyWorld, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(Sessions, StayInTheirRoomWithoutTheLoadingOverlay) {
  const SessionCase& c = GetParam();
  store->SetInt("ServerSelect", c.choice);
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  std::string room = net->CurrentRoom()->name;
  int overlayFrames = 0;
  RunUntil([&] { return overlayFrames += On(UI()->Loading), false; }, c.seconds);
  EXPECT_EQ(overlayFrames, 0);
  ASSERT_TRUE(net->InRoom());
  EXPECT_EQ(net->CurrentRoom()->name, room);  // the same room all along, not a new one
  EXPECT_TRUE(Server()->Connected);
  EXPECT_EQ(net->OfflineMode(), c.choice == 13);
  EXPECT_TRUE(On(UI()->LobyPanel));
}

INSTANTIATE_TEST_SUITE_P(Lobby, Sessions,
                         ::testing::Values(SessionCase{"offline300s", 13, 300}, SessionCase{"onlineIdle60s", 1, 60}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lobby_test
