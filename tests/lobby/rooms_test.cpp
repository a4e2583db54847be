// The joined-room steps, the region record and the switch to serial matching.
#include "lobby/channel_handover.h"
#include "support/game/lobby_world.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"

namespace lobby_test {
namespace {

// The label becomes part of the test's name, so it holds only letters and digits and differs from
// case to case.
struct JoinLineCase {
  const char* label;
  std::string room;
  bool byName;  // fewer than 15 UTF-16 units: shown by name, else as "public"
};

class JoinLine : public LobbyWorld, public ::testing::WithParamInterface<JoinLineCase> {};

TEST_P(JoinLine, NamesShortRoomsAndCallsLongOnesPublic) {
  const JoinLineCase& c = GetParam();
  // Left in the store before the scene loads, so that the first connection goes to this room and
  // not to a random one.
  channel_handover::Leave(*store, {c.room, true});
  LoadMainScene();
  // The flag and the old chat line are set wrong on purpose: the checks below then prove that the
  // join resets them, not that they were never touched.
  Game()->inGame = true;
  UI()->Chat->Add("an old line");
  ASSERT_TRUE(RunUntilInRoom());
  ASSERT_EQ(net->CurrentRoom()->name, c.room);

  // A name is escaped before it goes into the line, so "x[FF0000]y" shows its brackets as text and
  // does not act as markup.
  std::string shown = c.byName ? widgets::EscapeMarkup(c.room) : Text("public");
  ASSERT_EQ(UI()->Chat->Lines().size(), 1u);
  EXPECT_EQ(LastChatLine(), "[D1B2FF]" + text::Format(Text("game_info_join"), shown));
  if (c.byName) {
    // Stripping the markup must give back the name as typed, which fails if the brackets were
    // taken for a tag.
    EXPECT_NE(widgets::StripMarkup(LastChatLine()).find(c.room), std::string::npos);
  }
  // The rest of the joined-room steps.
  ServerManager& s = *Server();
  EXPECT_TRUE(s.Connected);
  EXPECT_FALSE(s.ConnectInUpdate);
  EXPECT_EQ(s.customRoom, "X");
  EXPECT_EQ(s.failcount, 0);
  EXPECT_FALSE(Game()->inGame);
  EXPECT_FALSE(On(UI()->Server));
  EXPECT_FALSE(On(UI()->Loading));
  EXPECT_TRUE(On(UI()->LobyPanel));
  EXPECT_TRUE(On(UI()->Chat));
  EXPECT_TRUE(On(UI()->ChatInput));
}

// Repeats the whole string, not a byte: 14 times "가" is 42 bytes in UTF-8 but 14 UTF-16 units, so
// a limit counted in bytes would wrongly call that room public.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(Lobby, JoinLine,
                         ::testing::Values(JoinLineCase{"ascii14", Repeat("a", 14), true},
                                           JoinLineCase{"ascii15", Repeat("a", 15), false},
                                           JoinLineCase{"hangul14", Repeat("가", 14), true},
                                           JoinLineCase{"hangul15", Repeat("가", 15), false},
                                           // Seven emoji are 14 units; one letter more is 15.
                                           JoinLineCase{"emoji14units", Repeat("😀", 7), true},
                                           JoinLineCase{"emoji15units", Repeat("😀", 7) + "a", false},
                                           JoinLineCase{"markup", "x[FF0000]y", true}),
                         [](const auto& test) { return std::string(test.param.label); });

// ---- the region record ------------------------------------------------------------------------

network::Cloud::Config CloudWithBestRegion(std::string best) {
  // "xx" is served by the cloud but missing from the game's region table, so a player can join
  // there without a number to record.
  network::Cloud::Config config;
  config.regions.push_back("xx");
  config.bestRegion = std::move(best);
  return config;
}

struct RegionCase {
  std::string bestRegion;
  int saved;            // "ServerSelect" after the join
  std::string nameKey;  // Servername after the join
};

class RegionRecord : public LobbyWorld, public ::testing::WithParamInterface<RegionCase> {
 protected:
  // GetParam is static and gtest sets the parameter before it constructs the fixture, so it can
  // already be used for the base class.
  RegionRecord() : LobbyWorld(CloudWithBestRegion(GetParam().bestRegion)) {}
};

// The saved choice starts at 0, the best region. After a join in "eu" the store holds 4 and the
// name follows; after "xx" both stay as they were.
TEST_P(RegionRecord, SavesTheJoinedRegionOnlyWhenItIsInTheTable) {
  const RegionCase& c = GetParam();
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_EQ(net->CloudRegion(), c.bestRegion);
  // The default of -1 tells a stored 0 from a missing entry, which matters for "xx".
  EXPECT_EQ(store->GetInt("ServerSelect", -1), c.saved);
  // The join changes the value in memory without saving it, so the file keeps the 0 written when
  // the connection started.
  EXPECT_EQ(FlushedInt("ServerSelect"), 0);
  EXPECT_EQ(Server()->Servername, Text(c.nameKey));
}

INSTANTIATE_TEST_SUITE_P(Lobby, RegionRecord,
                         ::testing::Values(RegionCase{"eu", 4, "server_europe"}, RegionCase{"@in", 10, "server_in"},
                                           RegionCase{"xx", 0, "server_best"}),
                         [](const auto& test) {
                           // The region itself cannot name the test, since gtest does not allow
                           // the "@" of "@in".
                           return test.param.saved ? test.param.nameKey : std::string("unknown");
                         });

// ---- failed joins -------------------------------------------------------------------------------

using FailedJoins = LobbyWorld;

TEST_F(FailedJoins, TwoSwitchTheNextRandomJoinToSerialMatchingUntilAJoinSucceeds) {
  // Rooms in creation order: "a-small" with one player, "b-big" with two.
  AddPeerInRoom("a-small");
  // Two peers here against one in "a-small" make the two ways of matching choose different rooms:
  // the fullest is "b-big", the first in turn is "a-small".
  AddPeerInRoom("b-big");
  AddPeerInRoom("b-big");
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_EQ(net->CurrentRoom()->name, "b-big");  // fill room: the fullest

  ServerManager* s = Server();
  // The callback is called directly while the player stays in the room. Each call adds one to
  // failcount, and no join succeeds in between to reset it.
  s->OnJoinRoomFailed(network::error::kGameFull, "room is full");
  s->OnJoinRoomFailed(network::error::kGameFull, "room is full");
  EXPECT_EQ(s->failcount, 2);
  net->Disconnect();  // a requested disconnect: the poll connects again
  // Connected must fall first, so that the room checked next comes from the new join and is not
  // the one being left.
  ASSERT_TRUE(RunUntil([&] { return !s->Connected; }));
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_EQ(net->CurrentRoom()->name, "a-small");  // serial matching: rooms in turn
  EXPECT_EQ(s->failcount, 0);

  // With the count back at 0, the same disconnect must lead to the fullest room again.
  net->Disconnect();
  ASSERT_TRUE(RunUntil([&] { return !s->Connected; }));
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_EQ(net->CurrentRoom()->name, "b-big");
}

// The peer takes the only place in "full", so the join from the hand-over is refused by the
// service itself, not by a direct call as above.
TEST_F(FailedJoins, AFullChannelLeadsToARandomRoomInsteadOfAStall) {
  AddPeerInRoom("full", {1, true});
  channel_handover::Leave(*store, {"full", true});
  LoadMainScene();
  ASSERT_TRUE(RunUntilInRoom());
  EXPECT_NE(net->CurrentRoom()->name, "full");
  EXPECT_EQ(Server()->failcount, 0);
  EXPECT_FALSE(On(UI()->Loading));
  // The player is told that the channel was not joined, not only where they landed.
  ASSERT_TRUE(UI()->AlertText && UI()->AlertText->UL);
  EXPECT_EQ(UI()->AlertText->UL->PlainText(), LangManager::Text("ui_not_channel"));
  // Both sides of the comparison above come from the same lookup, so an empty text would match an
  // empty alert. This rules that out.
  EXPECT_FALSE(LangManager::Text("ui_not_channel").empty());
}

}  // namespace
}  // namespace lobby_test
