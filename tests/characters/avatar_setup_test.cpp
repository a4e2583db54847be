// The avatar on its own client: the creation values and their bounds, the name tag, the
// decorations and the two self-checks.
#include <gtest/gtest.h>

#include "controls/controll_manager.h"
#include "looks/deco_loader.h"
#include "match/game_phases.h"
#include "platform/widgets.h"
#include "support/game/avatar_world.h"
#include "ui/name_text_3d.h"

namespace avatar_test {
namespace {

// Adds up what hangs on the five attachment points and skips the empty ones. Without a loader the
// result is -1, so a missing loader cannot pass for an avatar without decorations.
int Decorations(const Player_Controller& pc) {
  const DecoLoader* d = pc.decoLoader.Get();
  if (!d) return -1;
  int n = 0;
  for (const auto* point : {&d->Head, &d->Spine, &d->Hip, &d->LeftHand, &d->RightHand})
    if (*point) n += static_cast<int>((*point)->ChildCount());
  return n;
}

class AvatarSetup : public AvatarWorld {
 protected:
  // Starts the play phase by creating the game's start object in the room and giving it one frame.
  // A failed ASSERT in here ends just this helper and not the test that called it.
  void StartPlay() {
    net().InstantiateRoomObject(GameManager::kStartPath, {}, {}, 0, {static_cast<int>(net().Time()), 1, 1, 1});
    Frames(1);
    ASSERT_TRUE(game().GameStart);
  }
};

// The values a client sends at creation are not taken as they come: grade is clamped to 0 to 8,
// the bot flag counts only on a room object, and secret only on a survivor.
TEST_F(AvatarSetup, CreationValuesFromAnotherPlayerAreHeldToTheirRanges) {
  const struct {
    const char* what;
    Creation in;
    bool roomOwned;
    int grade;
    bool bot, secret;
  } cases[] = {
      {"a grade above 8 is 8", {.zombie = true, .grade = 9}, false, 8, false, false},
      {"a negative grade is 0", {.zombie = true, .grade = -4}, false, 0, false, false},
      {"a player cannot make its avatar a bot", {.bot = true}, false, 0, false, false},
      {"a room object may be a bot", {.bot = true}, true, 0, true, false},
      {"a zombie is never secret", {.zombie = true, .secret = true}, false, 0, false, false},
      {"a survivor may be secret", {.secret = true}, false, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player_Controller& pc = Create(c.in, {}, c.roomOwned);
    EXPECT_EQ(pc.Grade, c.grade);
    EXPECT_EQ(pc.AI, c.bot);
    EXPECT_EQ(pc.Secret, c.secret);
    // The grade badge is checked for zombies alone. Its name is the clamped grade, so the row with
    // grade 9 must have a badge named "8".
    if (c.in.zombie) {
      ASSERT_TRUE(pc.GradeObject) << "the badge of the held grade exists";
      EXPECT_EQ(pc.GradeObject->Name(), std::to_string(c.grade));
    }
  }
}

TEST_F(AvatarSetup, TheNameTagShowsLevelAndNameWithTheNameBoundedAndItsMarkupInert) {
  // The name is 54 characters as typed: 14 for the marked-up part and 40 times x.
  Player_Controller& pc = Create({.name = "[FF0000]Bob[-]" + std::string(40, 'x'), .level = 12});
  EXPECT_EQ(pc.PlayerName, "") << "the name comes 0.5 s after the first frame";
  RunFor(0.55);
  std::string tag = pc.NameText->text;
  ASSERT_EQ(tag.rfind("Lv.12\n", 0), 0u) << tag;
  // "Lv.12" and the line break take 6 characters, and the rest is the name. If the typed tags were
  // live markup, StripMarkup would remove them and the text would begin with "Bob".
  std::string shown = widgets::StripMarkup(tag.substr(6));
  EXPECT_EQ(shown.rfind("[FF0000]Bob[-]", 0), 0u) << "markup shows as typed: " << shown;
  EXPECT_EQ(shown.size(), AvatarCreation::kMaxNameChars);
}

// The rows show which rule wins. b false hides even the own tag, and the end shows even a secret
// survivor in secret mode. In play, being the viewer's own avatar saves a tag from secret mode,
// but not when that avatar is a bot.
TEST_F(AvatarSetup, SetNameViewFollowsTheViewerTheEndAndSecretMode) {
  const struct {
    const char* what;
    bool mine, bot, secret;
    PlayerTeam team;
    bool inSecret;
    PlayerTeam viewer;
    // The two arguments passed to setNameView.
    bool b, end;
    bool before, after;  // the tag before and after the call
  } cases[] = {
      {"b false hides every tag, the own one too", true, false, false, PlayerTeam::Human, false, PlayerTeam::Human,
       false, false, true, false},
      {"the own tag shows", true, false, false, PlayerTeam::Human, true, PlayerTeam::Human, true, false, false, true},
      {"at the end every tag shows, a secret one too", false, false, true, PlayerTeam::Human, true, PlayerTeam::Human,
       true, true, false, true},
      {"a secret survivor keeps its tag off in play", false, false, true, PlayerTeam::Human, false, PlayerTeam::Human,
       true, false, false, false},
      {"a secret survivor keeps a shown tag", false, false, true, PlayerTeam::Human, false, PlayerTeam::Human, true,
       false, true, true},
      {"another survivor shows", false, false, false, PlayerTeam::Human, false, PlayerTeam::Human, true, false, false,
       true},
      {"in secret mode a survivor hides other survivors", false, false, false, PlayerTeam::Human, true,
       PlayerTeam::Human, true, false, true, false},
      {"in secret mode a survivor hides survivor bots", true, true, false, PlayerTeam::Human, true, PlayerTeam::Human,
       true, false, true, false},
      {"secret mode hides no zombie", false, false, false, PlayerTeam::Zombie, true, PlayerTeam::Human, true, false,
       false, true},
      {"a zombie viewer in secret mode sees survivors", false, false, false, PlayerTeam::Human, true,
       PlayerTeam::Zombie, true, false, false, true},
  };
  Player_Controller& pc = Create({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One avatar serves all rows, so each row sets every input again and takes nothing over from
    // the row before.
    pc._mine = c.mine;
    pc.AI = c.bot;
    pc.Secret = c.secret;
    pc._team = c.team;
    game().inSecret = c.inSecret;
    game().GameTeam = c.viewer;
    // The starting state matters. For a secret survivor in play the call leaves the tag as it was,
    // off or on, which takes two rows to show. In the other rows the start is the opposite of the
    // result, so a call that did nothing would fail.
    pc.NameText->Show(c.before);
    pc.setNameView(c.b, c.end);
    EXPECT_EQ(pc.NameText->Shown(), c.after);
  }
}

TEST_F(AvatarSetup, ASecretSurvivorOfAnotherPlayerLosesItsTagWhenNamed) {
  Player_Controller& pc = Create({.secret = true});
  pc._mine = false;  // as on another player's client
  // Called directly, without waiting for the naming that comes half a second in, because the owner
  // flag was changed by hand just before.
  pc.setName();
  EXPECT_FALSE(pc.NameText->Shown());
  EXPECT_EQ(pc.NameText->text, "Lv.7\nAnn") << "the text is set while the tag is off";
  Player_Controller& bot = Bot({.secret = true});
  bot._mine = false;
  bot.setName();
  // The bot was created with secret set, but creation drops that for bots, so naming leaves its
  // tag on.
  EXPECT_TRUE(bot.NameText->Shown()) << "a bot is never secret";
}

TEST_F(AvatarSetup, DecorationsLoadOneSecondInByTheLocalSide) {
  const struct {
    const char* what;
    PlayerTeam viewer;
    Creation in;
    int decorations;
  } cases[] = {
      {"both decorations", PlayerTeam::Human, {.deco = 3, .decoB = 7}, 2},
      {"a second decoration of 0 loads none", PlayerTeam::Human, {.deco = 3, .decoB = 0}, 1},
      {"a zombie viewer sees survivors plain", PlayerTeam::Zombie, {.deco = 3, .decoB = 7}, 0},
      {"a zombie viewer sees zombies dressed", PlayerTeam::Zombie, {.zombie = true, .deco = 3, .decoB = 7}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player_Controller& pc = Bot(c.in);  // a bot changes no local side
    // Set after the avatar exists but before its decorations load, as the side is looked at when
    // they load.
    game().GameTeam = c.viewer;
    RunFor(0.9);
    // Zero, not -1: the loader is already there and still empty. The next check comes at 1.1 s, so
    // the two enclose the loading at one second.
    EXPECT_EQ(Decorations(pc), 0);
    RunFor(0.2);
    EXPECT_EQ(Decorations(pc), c.decorations);
  }
}

// Check1 holds two reasons to die, and both need the play phase: being below -10, and an animator
// whose Alive flag is off while the avatar still counts as alive.
TEST_F(AvatarSetup, FallsKillOnlyInPlayAndOnlyOffTheGround) {
  Player_Controller& pc = Create({}, {0, 0, 0});
  Player_Controller& bot = Bot({}, {2, 0, 0});
  RunFor(0.5);
  for (Player_Controller* a : {&pc, &bot}) {
    a->gameObject().SetPosition({kFloor.x, -11, 0});
    // Without gravity the avatars stay at -11, just under the limit.
    a->rb->SetUseGravity(false);
    a->Check1();
  }
  EXPECT_TRUE(pc.Alive) << "outside the play phase nothing dies";
  EXPECT_TRUE(bot.Alive);
  // Back on the floor before play starts: its own repeating check may come in any frame.
  bot.gameObject().SetPosition(kFloor);
  StartPlay();
  // This avatar was left at -11, so its own repeating check may already have killed it during
  // StartPlay. It must be dead here either way.
  pc.Check1();
  EXPECT_FALSE(pc.Alive) << "below -10 in play";
  // A dead avatar is also moved under the collecting object for players.
  EXPECT_EQ(pc.gameObject().Parent(), hub()->L_PlayerGC.Get());
  bot.Check1();
  EXPECT_TRUE(bot.Alive);
  bot.ani->SetBool("Alive", false);  // a bot stuck in its death animation
  bot.Check1();
  EXPECT_FALSE(bot.Alive);
}

// CheckLand counts checks in a row that find no ground and kills at the seventh. Outside the play
// phase and on a ladder it does not count, and finding ground sets the count back to 0.
TEST_F(AvatarSetup, SevenGroundChecksInARowWithoutGroundKill) {
  Player_Controller& pc = Create({}, {0, 0, 0});
  pc.rb->SetUseGravity(false);
  pc.gameObject().SetPosition(kFloor + engine::Vec3{0, 30, 0});
  // Ten calls would be more than enough to kill, so a count of 0 shows that these checks are not
  // counted at all.
  for (int i = 0; i < 10; ++i) pc.CheckLand();
  EXPECT_EQ(pc.checkcount, 0) << "no play phase";
  StartPlay();
  pc.motionType = AvatarMotion::Ladder;
  for (int i = 0; i < 10; ++i) pc.CheckLand();
  EXPECT_EQ(pc.checkcount, 0) << "on a ladder";
  pc.motionType = AvatarMotion::none;
  // Three misses come before the check that finds ground. Had that one merely paused the count,
  // the six misses further down would make nine and kill too early.
  for (int i = 0; i < 3; ++i) pc.CheckLand();
  pc.gameObject().SetPosition(kFloor + engine::Vec3{0, 1.5f, 0});  // ground within 3.5 below
  pc.CheckLand();
  EXPECT_EQ(pc.checkcount, 0);
  pc.gameObject().SetPosition(kFloor + engine::Vec3{0, 30, 0});
  for (int i = 0; i < 6; ++i) pc.CheckLand();
  EXPECT_TRUE(pc.Alive);
  EXPECT_EQ(pc.checkcount, 6);
  pc.CheckLand();
  EXPECT_FALSE(pc.Alive) << "the seventh";
}

TEST_F(AvatarSetup, TheGradeBadgeHidesWhileTheZombieSits) {
  Player_Controller& bot = Bot({.zombie = true, .grade = 3});
  ASSERT_TRUE(bot.GradeObject);
  ASSERT_TRUE(bot.Zombiejewel);
  // The value is set on the animator and Check1 is called with no frame between, so the check
  // works from the animator's MotionType.
  bot.ani->SetInteger("MotionType", 2);
  bot.Check1();
  EXPECT_FALSE(bot.GradeObject->ActiveSelf());
  EXPECT_FALSE(bot.Zombiejewel->ActiveSelf());
  bot.ani->SetInteger("MotionType", 0);
  bot.Check1();
  EXPECT_TRUE(bot.GradeObject->ActiveSelf());
  EXPECT_FALSE(bot.Zombiejewel->ActiveSelf()) << "the owner never shows its own marker again";
}

}  // namespace
}  // namespace avatar_test
