// Avatars seen from two clients: the set-up each copy gets by side, bot and ownership, the
// state stream and the animator parameters that reach the other client, the grab pin and its
// expiry, the self-checks on the owner only and after the master changes, and whole rounds in
// which every player and bot has an avatar on the stage.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/avatar_resources.h"
#include "characters/player_ai.h"
#include "characters/player_controller.h"
#include "characters/player_land_checker.h"
#include "characters/player_position.h"
#include "characters/player_zombie.h"
#include "controls/controll_manager.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "scenarios/game_room.h"
#include "text/lang_manager.h"
#include "ui/name_text_3d.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "world/map_element.h"
#include "world/map_manager.h"
#include "world/stage_resources.h"

namespace scenario {
namespace {

// A flat floor far from the stage, the same on every client.
constexpr engine::Vec3 kFloor{500, 0, 0};

// A client's copy of the avatar with that network id, if it has one.
Player_Controller* Copy(GameRoom& room, int client, int id) {
  network::NetworkView* view = room.Net(client).FindView(id);
  return view ? view->gameObject().GetComponent<Player_Controller>() : nullptr;
}

class AvatarScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(room.AddClient()) << "client " << i;
    // The first stage clears the match: avatars come after it.
    ASSERT_TRUE(room.RunUntil([&] { return Stage(0) && Stage(1); }, 10));
    for (int i = 0; i < 2; ++i) {
      engine::World::Scope scope(room.World(i));
      engine::GameObject& floor = room.World(i).CreateObject("Floor");
      floor.SetLayer(kLandLayer);
      floor.SetPosition(kFloor + engine::Vec3{0, -0.25f, 0});
      floor.AddComponent<engine::BoxCollider>().SetSize({200, 0.5f, 10});
    }
  }
  bool Stage(int i) { return room.Hub(i).Map && room.Hub(i).Map->CurruntMap; }

  // Creates an avatar from client `creator` (room-owned for a bot) and waits until both
  // clients have started their copies; returns the network id.
  int Create(int creator, bool zombie, bool bot, engine::Vec3 at = kFloor) {
    engine::World::Scope scope(room.World(creator));
    network::CreationData data{zombie, bot, "Ann", 1, 0, 0, 2, 5, false};
    const char* path = zombie ? Player_Controller::kZombiePath : Player_Controller::kHumanPath;
    network::Client& net = room.Net(creator);
    engine::GameObject* avatar =
        bot ? net.InstantiateRoomObject(path, at, {}, 0, data) : net.Instantiate(path, at, {}, 0, data);
    EXPECT_NE(avatar, nullptr);
    int id = avatar ? avatar->GetComponent<network::NetworkView>()->ViewId() : 0;
    EXPECT_TRUE(room.RunUntil([&] { return Copy(0, id) && Copy(1, id); }, 3));
    room.Step(2);
    return id;
  }
  Player_Controller* Copy(int client, int id) { return scenario::Copy(room, client, id); }
  void Destroy(int owner, int id) {
    engine::World::Scope scope(room.World(owner));
    room.Net(owner).Destroy(*room.Net(owner).FindView(id));
    room.RunUntil([&] { return !Copy(0, id) && !Copy(1, id); }, 3);
  }
  void AddGroundFor(int client, engine::Vec3 at) {
    engine::World::Scope scope(room.World(client));
    engine::GameObject& plate = room.World(client).CreateObject("Plate");
    plate.SetLayer(kLandLayer);
    plate.SetPosition(at + engine::Vec3{0, -0.25f, 0});
    plate.AddComponent<engine::BoxCollider>().SetSize({4, 0.5f, 4});
  }
  // Waiting on the line or shown on it.
  static bool Queued(const engine::Ref<UI_AlertText>& line, const std::string& text) {
    if (line->alertstart && line->UL && line->UL->Text() == text) return true;
    return std::any_of(line->Q.begin(), line->Q.end(), [&](const UI_AlertText::Entry& e) { return e.text == text; });
  }
  GameManager& Game(int i) { return *room.Hub(i).Game; }
  // A play phase created by the master, as the round does.
  void StartPlay() {
    engine::World::Scope scope(room.World(0));
    room.Net(0).InstantiateRoomObject(GameManager::kStartPath, {}, {}, 0,
                                      {static_cast<int>(room.Net(0).Time()), 1, 1, 1});
    ASSERT_TRUE(room.RunUntil([&] { return Game(0).GameStart && Game(1).GameStart; }, 3));
  }

  GameRoom room{GameRoom::Options{{}, engine::World::kHeadlessFrame}};
};

TEST_F(AvatarScenario, EachCopyIsSetUpBySideBotAndOwnership) {
  const struct { bool zombie, bot; } kinds[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& kind : kinds) {
    // Players are client 1's own; bots belong to the master, client 0.
    int owner = kind.bot ? 0 : 1;
    for (int i = 0; i < 2; ++i) {
      MainManager& hub = room.Hub(i);
      hub.UI->TopInfoText->DisAlret();
      hub.UI->AlertText->DisAlret();
      hub.Controll->setJoystic(3);
      Game(i).GameTeam = PlayerTeam::None;
    }
    int id = Create(owner, kind.zombie, kind.bot);
    for (int i = 0; i < 2; ++i) {
      bool owned = i == owner;
      bool ownPlayer = owned && !kind.bot;
      SCOPED_TRACE(engine::Concat(kind.zombie ? "zombie " : "survivor ", kind.bot ? "bot" : "player",
                                  owned ? ", owned" : ", remote"));
      engine::World::Scope scope(room.World(i));
      MainManager& hub = room.Hub(i);
      Player_Controller& pc = *Copy(i, id);
      EXPECT_EQ(pc.gameObject().Parent(), (kind.zombie ? hub.L_Zombie : hub.L_Human).Get());
      EXPECT_FLOAT_EQ(pc.gameObject().LocalScale().x, kind.zombie ? 1.05f : 0.85f);
      EXPECT_EQ(pc._team, kind.zombie ? PlayerTeam::Zombie : PlayerTeam::Human);
      EXPECT_EQ(pc._mine, owned);
      EXPECT_EQ(pc.AI, kind.bot);
      EXPECT_EQ(static_cast<bool>(pc.Zombie), kind.zombie && (owned || kind.bot)) << "the grab add-on";
      EXPECT_EQ(pc.gameObject().GetComponentInChildren<Player_AI>() != nullptr, kind.bot) << "the bot add-on";
      EXPECT_EQ(static_cast<bool>(pc.GradeObject), kind.zombie) << "the grade badge";
      EXPECT_EQ(pc.CC->IsTrigger(), kind.bot || !owned);
      EXPECT_EQ(pc.rb->IsKinematic(), !owned);
      EXPECT_EQ(pc.MotionChecker->Enabled(), owned && !kind.bot);
      EXPECT_EQ(pc.Land->gameObject().ActiveSelf(), owned);
      if (kind.zombie) {
        EXPECT_EQ(pc.ZombieSound->IsPlaying(), !ownPlayer);
      }
      int stick = kind.zombie ? 1 : 0;
      EXPECT_EQ(hub.Controll->JoysticMode, ownPlayer ? stick : 3);
      EXPECT_EQ(Game(i).GameTeam, ownPlayer ? pc._team : PlayerTeam::None);
      std::string info = LangManager::Text(kind.zombie ? "game_info_zombie" : "game_info_human");
      std::string team = LangManager::Text(kind.zombie ? "team_zombie" : "team_human");
      ASSERT_FALSE(info.empty());
      EXPECT_EQ(Queued(hub.UI->TopInfoText, info), ownPlayer);
      EXPECT_EQ(Queued(hub.UI->AlertText, team), ownPlayer);
    }
    Destroy(owner, id);
  }
}

TEST_F(AvatarScenario, TheOtherClientFollowsTheOwnersAvatarAndReadsItsAnimator) {
  int id = Create(0, false, false);
  Player_Controller& mine = *Copy(0, id);
  Player_Controller& seen = *Copy(1, id);
  const engine::Vec3 velocity{3, 0, 0};
  float largestStep = 0;
  engine::Vec3 last = seen.gameObject().Position();
  for (int f = 0; f < 120; ++f) {  // 2 s at 3 a second along the stage
    mine.gameObject().SetPosition(mine.gameObject().Position() + velocity * static_cast<float>(room.Frame()));
    mine.Velocity = velocity;
    room.Step();
    engine::Vec3 now = seen.gameObject().Position();
    largestStep = std::max(largestStep, engine::Vec3::Distance(now, last));
    last = now;
  }
  EXPECT_GT(seen.gameObject().Position().x, kFloor.x + 5);
  // Moving at the observed speed: never much faster than the owner's 3 a second.
  EXPECT_LT(largestStep, 3 * 1.5f * room.Frame());
  // It trails by about one update interval and the update's age, both extrapolated away.
  EXPECT_LT(engine::Vec3::Distance(seen.gameObject().Position(), mine.gameObject().Position()), 0.5f);
  mine.Velocity = {};
  engine::World::Scope scope(room.World(0));
  mine.ani->SetInteger("MotionType", 2);
  mine.ani->SetFloat("Speed", 0.5f);
  room.RunFor(1);
  EXPECT_LT(engine::Vec3::Distance(seen.gameObject().Position(), mine.gameObject().Position()), 0.01f);
  EXPECT_EQ(seen.ani->GetInteger("MotionType"), 2);
  EXPECT_FLOAT_EQ(seen.ani->GetFloat("Speed"), 0.5f);
  mine.ani->SetBool("Alive", false);
  room.RunFor(0.3);
  EXPECT_FALSE(seen.ani->GetBool("Alive"));
  EXPECT_EQ(seen.ani->CurrentState(), "Die");
}

TEST_F(AvatarScenario, AGrabModeStreamPinsTheZombieToItsVictimOnTheOtherClientAndThePinExpires) {
  int zombieId = Create(0, true, true, kFloor);
  int victimId = Create(1, false, false, kFloor + engine::Vec3{3, 0, 0});
  int botVictimId = Create(0, false, true, kFloor + engine::Vec3{-3, 0, 0});
  room.Hub(1).Controll->PC = &Copy(1, victimId)->gameObject();
  Player_Controller& grabber = *Copy(0, zombieId);
  Player_Position& seen = *Copy(1, zombieId)->Position;
  engine::GameObject& zombieOnB = Copy(1, zombieId)->gameObject();
  engine::GameObject& victimOnB = Copy(1, victimId)->gameObject();
  auto gap = [&] {
    return engine::Vec3::Distance(zombieOnB.Position(), victimOnB.Position() - engine::Vec3{0, 0.1f, 0});
  };

  // Client B's own survivor is held: every grab update refreshes the pin.
  grabber.Zombie->TargetPC = Copy(0, victimId);
  ASSERT_TRUE(room.RunUntil([&] { return seen.meAttack; }, 1));
  for (int f = 0; f < 90; ++f) {
    room.Step();
    ASSERT_TRUE(seen.meAttack) << "frame " << f;
  }
  EXPECT_EQ(seen.AttackTarget.Get(), &victimOnB);
  EXPECT_LT(gap(), 0.01f);
  // No more updates reach B: the pin lasts 1 s after the last one.
  room.Net(1).SetDispatchIncoming(false);
  room.RunFor(0.9);
  EXPECT_TRUE(seen.meAttack);
  room.RunFor(0.2);
  EXPECT_FALSE(seen.meAttack);
  room.Net(1).SetDispatchIncoming(true);
  room.Step(2);
  grabber.Zombie->TargetPC.Reset();
  ASSERT_TRUE(room.RunUntil([&] { return !seen.meAttack; }, 0.3)) << "the first normal update releases";

  // Another client's survivor is held: the pin runs out 1 s after it was set, and the next
  // grab update pins again.
  grabber.Zombie->TargetPC = Copy(0, botVictimId);
  ASSERT_TRUE(room.RunUntil([&] { return seen.meAttack; }, 1));
  EXPECT_EQ(seen.AttackTarget.Get(), &Copy(1, botVictimId)->gameObject());
  double pinned = 0;
  ASSERT_TRUE(room.RunUntil([&] { return !seen.meAttack || (pinned += room.Frame(), false); }, 2));
  EXPECT_NEAR(pinned, 1, 0.05);
  ASSERT_TRUE(room.RunUntil([&] { return seen.meAttack; }, 0.3));
}

TEST_F(AvatarScenario, OnlyTheOwnerDiesOfItsChecksAndABotsGroundCheckMovesWithTheMaster) {
  int survivorId = Create(0, false, true, kFloor + engine::Vec3{-3, 0, 0});
  int zombieId = Create(0, true, true, kFloor);
  int playerId = Create(1, false, false, kFloor + engine::Vec3{3, 0, 0});
  StartPlay();
  {
    // Below -10 on a client that does not own it: nothing.
    engine::World::Scope scope(room.World(0));
    Player_Controller& remote = *Copy(0, playerId);
    remote.gameObject().SetPosition({kFloor.x, -11, 0});
    remote.Check1();
    EXPECT_TRUE(remote.Alive);
    remote.gameObject().SetPosition(kFloor + engine::Vec3{3, 0, 0});
  }
  // The master role moves to client 1; the bots are client 1's to check from now on.
  {
    engine::World::Scope scope(room.World(0));
    ASSERT_TRUE(room.Net(0).SetMasterClient(room.Net(1).LocalActorNumber()));
  }
  ASSERT_TRUE(room.RunUntil([&] { return room.Net(1).IsMasterClient(); }, 2));
  AddGroundFor(1, kFloor + engine::Vec3{-3, 0, 0});  // the survivor bot has ground under it
  Player_Controller& zombieOnB = *Copy(1, zombieId);
  // Held in the air by its kinematic body, as the stream would hold it.
  zombieOnB.gameObject().SetPosition(kFloor + engine::Vec3{0, 30, 0});
  ASSERT_TRUE(room.RunUntil([&] { return zombieOnB.checkcount > 0; }, 1.5)) << "B checks its new bot";
  ASSERT_TRUE(room.RunUntil([&] { return !zombieOnB.Alive; }, 8));
  EXPECT_GE(zombieOnB.checkcount, 7);
  EXPECT_TRUE(Copy(1, survivorId)->Alive) << "a bot on ground lives on";
  EXPECT_EQ(Copy(1, survivorId)->checkcount, 0);
  EXPECT_TRUE(room.RunUntil([&] { return !Copy(0, zombieId) && !Copy(1, zombieId); }, 4))
      << "its new owner destroys it 3 s after its death";
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

std::vector<Player_Controller*> LivingAvatars(GameRoom& room, int i) {
  std::vector<Player_Controller*> out;
  for (auto* side : {&room.Hub(i).L_Human, &room.Hub(i).L_Zombie})
    for (engine::GameObject* child : (*side)->Children())
      if (auto* pc = child->GetComponent<Player_Controller>()) out.push_back(pc);
  return out;
}

// The living and the dead (parked under L_PlayerGC until they are destroyed).
size_t AllAvatars(GameRoom& room, int i) {
  return LivingAvatars(room, i).size() + room.Hub(i).L_PlayerGC->GetComponentsInChildren<Player_Controller>().size();
}

TEST(AvatarRound, EveryPlayerAndBotOfARoundHasAnAvatarStandingOnTheStageOnEveryClient) {
  GameRoom room;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(room.AddClient());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(room.PressPlay(i));
  auto playing = [&] { return room.Hub(0).Game->GameStart && room.Hub(1).Game->GameStart; };
  ASSERT_TRUE(room.RunUntil(playing, 40));
  GameStart& play = *room.Hub(0).Game->GameStart;
  // One that fell from its spawn point may already have died on its owner.
  EXPECT_EQ(static_cast<int>(AllAvatars(room, 0)), play.Start_Human_Count + play.Start_Zombie_Count);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(AllAvatars(room, i), AllAvatars(room, 0));
  room.RunFor(3);
  // A spawn point may lie beside a narrower floor: such an avatar falls and dies on its
  // owner. Every other one stands (or holds on to a ladder), on both clients.
  std::vector<Player_Controller*> standing = LivingAvatars(room, 0);
  EXPECT_GE(standing.size(), 6u);
  int players = 0;
  for (int i = 0; i < 2; ++i) {
    engine::World::Scope scope(room.World(i));
    engine::Physics& physics = engine::PhysicsOf(room.World(i));
    for (Player_Controller* onMaster : standing) {
      Player_Controller* pc = i == 0 ? onMaster : Copy(room, i, onMaster->pv->ViewId());
      ASSERT_TRUE(pc) << "the same avatar on client " << i;
      SCOPED_TRACE(engine::Concat("client ", i, ", ", pc->PlayerName));
      EXPECT_TRUE(pc->Alive);
      EXPECT_TRUE(pc->decoLoader) << "its look is built";
      EXPECT_TRUE(pc->ani->GetController());
      EXPECT_EQ(pc->NameText->text.rfind("Lv.", 0), 0u);
      engine::Vec3 at = pc->gameObject().Position();
      auto ground = physics.Raycast(at + engine::Vec3{0, 0.5f, 0}, {0, -1, 0}, 0.6f, physics.GetMask({"Land"}));
      // A player's own avatar that spawned on a ladder holds on to it (no gravity there); the
      // animator's "MotionType" 1 says so on every client.
      bool onLadder = pc->ani->GetInteger("MotionType") == 1;
      // Bots run, jump and climb: one may be in the air above a floor.
      bool botInAJump = pc->AI && physics.Raycast(at, {0, -1, 0}, 3, physics.GetMask({"Land"}));
      EXPECT_TRUE(ground || onLadder || botInAJump) << "standing at " << at.x << ", " << at.y;
      players += i == 0 && !pc->AI;
    }
  }
  EXPECT_EQ(players, 2);
}

}  // namespace
}  // namespace scenario
