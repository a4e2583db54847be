// Death and kill credit across clients: a zombie catches the last survivor of a round with
// three players and bots, every client learns of it, the master ends the round with the
// zombies' win and every client pays itself; and calls forged by a client that owns neither
// the attacker, the victim nor the avatar change nothing.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "characters/player_ai.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "characters/player_zombie.h"
#include "controls/controll_manager.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "match/scripted_random.h"
#include "scenarios/game_room.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "world/effect_lifetimes.h"
#include "world/stage_resources.h"

namespace scenario {
namespace {

constexpr int kClients = 3;

class CombatScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kClients; ++i) ASSERT_TRUE(room.AddClient()) << "client " << i;
    for (int i = 0; i < kClients; ++i) ASSERT_TRUE(room.PressPlay(i));
    ASSERT_TRUE(Run(
        [&] {
          for (int i = 0; i < kClients; ++i)
            if (!Game(i).GameStart || !room.Hub(i).Controll->PC) return false;
          return true;
        },
        60))
        << "a round is played";
    FreezeBots();
  }
  GameManager& Game(int i) { return *room.Hub(i).Game; }
  // Runs, recording the alert lines and, while `guard`, keeping every avatar at full health on
  // its owner, so that only what the test does kills.
  bool Run(const std::function<bool()>& done, double seconds) {
    return room.RunUntil(
        [&] {
          Record();
          if (guard) Heal();
          return done();
        },
        seconds);
  }
  // The master's bots stand still: no steering, no jumps.
  void FreezeBots() {
    engine::World::Scope scope(room.World(0));
    for (Player_Controller* a : All(0))
      if (auto* ai = a->gameObject().GetComponentInChildren<Player_AI>()) {
        ai->CancelInvoke();
        ai->SetEnabled(false);
      }
  }
  std::vector<Player_Controller*> Side(int i, PlayerTeam team) {
    MainManager& hub = room.Hub(i);
    std::vector<Player_Controller*> out;
    for (engine::GameObject* o : (team == PlayerTeam::Human ? hub.L_Human : hub.L_Zombie)->Children())
      if (auto* a = o->GetComponent<Player_Controller>()) out.push_back(a);
    return out;
  }
  std::vector<Player_Controller*> All(int i) {
    auto out = Side(i, PlayerTeam::Human);
    for (auto* z : Side(i, PlayerTeam::Zombie)) out.push_back(z);
    return out;
  }
  // The client that owns the avatar (bots: the master, client 0).
  int Owner(const Player_Controller& a) {
    if (a.pv->IsRoomObject()) return 0;
    for (int i = 0; i < kClients; ++i)
      if (room.Net(i).LocalActorNumber() == a.pv->OwnerActor()) return i;
    return -1;
  }
  Player_Controller* Copy(int client, int id) {
    network::NetworkView* view = room.Net(client).FindView(id);
    return view ? view->gameObject().GetComponent<Player_Controller>() : nullptr;
  }
  void Heal() {
    for (int i = first; i < kClients; ++i)
      for (Player_Controller* a : All(i))
        if (a->_mine) a->HP->HP = 100;
  }
  void Record() {
    for (int i = first; i < kClients; ++i) {
      UIManager& ui = *room.Hub(i).UI;
      for (auto line : {&UIManager::AlertText, &UIManager::AlertText2, &UIManager::TopInfoText}) {
        const std::string& now = (ui.*line)->UL->Text();
        auto& seen = shown[i][(ui.*line).Get()];
        if (!now.empty() && now != " " && (seen.empty() || seen.back() != now)) seen.push_back(now);
      }
    }
  }
  bool Shown(int i, engine::Ref<UI_AlertText> UIManager::*line, const std::string& text) {
    Record();
    auto& seen = shown[i][(room.Hub(i).UI.Get()->*line).Get()];
    return std::find(seen.begin(), seen.end(), text) != seen.end();
  }
  std::string Text(int i, const std::string& key) { return room.Hub(i).Lang->getLang(key); }
  bool HasLine(int i, const std::string& prefix) { return !room.LinesStarting(i, prefix).empty(); }

  GameRoom room;
  int first = 0;  // the clients before it have left
  bool guard = true;
  std::array<std::map<const UI_AlertText*, std::vector<std::string>>, kClients> shown;
};

TEST_F(CombatScenario, AZombieKillsTheLastSurvivorAndTheZombiesWinOnEveryClient) {
  // Bots are steered on the master only; every other client keeps its copies kinematic.
  ASSERT_TRUE(Run([&] { return Game(0).GameTime <= 120; }, 120)) << "80 s of play, so that a win pays";
  for (int i = 1; i < kClients; ++i)
    for (Player_Controller* a : All(i))
      if (a->AI) {
        EXPECT_TRUE(a->rb->IsKinematic()) << "client " << i;
      }

  // The last survivor: a player's when there is one.
  std::vector<Player_Controller*> survivors = Side(0, PlayerTeam::Human);
  std::vector<Player_Controller*> zombies = Side(0, PlayerTeam::Zombie);
  ASSERT_FALSE(survivors.empty());
  ASSERT_FALSE(zombies.empty());
  auto last = std::find_if(survivors.begin(), survivors.end(), [](auto* a) { return !a->AI; });
  if (last == survivors.end()) last = survivors.begin();
  int victimId = (*last)->pv->ViewId(), killerId = zombies.front()->pv->ViewId();
  int victimOwner = Owner(**last), killerOwner = Owner(*zombies.front());
  for (Player_Controller* other : survivors) {
    if (other == *last) continue;
    int owner = Owner(*other), id = other->pv->ViewId();
    engine::World::Scope scope(room.World(owner));
    Copy(owner, id)->Dead("", -9);
  }
  guard = false;
  Player_Controller& victim = *Copy(victimOwner, victimId);
  victim.HP->HP = 1;
  std::string victimName = victim.PlayerName, killerName = Copy(killerOwner, killerId)->PlayerName;
  {
    // The zombie comes upon its victim.
    engine::World::Scope scope(room.World(killerOwner));
    Player_Controller& killer = *Copy(killerOwner, killerId);
    killer.HP->HP = 100;
    killer.gameObject().SetPosition(Copy(killerOwner, victimId)->gameObject().Position());
  }
  ASSERT_TRUE(Run([&] { return !Copy(victimOwner, victimId) || !Copy(victimOwner, victimId)->Alive; }, 5));

  // Every client shows the death line: the victim's own, or the line of another's death.
  for (int i = 0; i < kClients; ++i) {
    SCOPED_TRACE(testing::Message() << "client " << i);
    bool own = i == victimOwner && !victim.AI;
    std::string line = own ? text::Format(Text(i, "game_death_zombie"), killerName)
                           : text::Format(Text(i, "game_another_death_zombie"), victimName, killerName);
    EXPECT_TRUE(Run([&] { return Shown(i, own ? &UIManager::AlertText2 : &UIManager::TopInfoText, line); }, 3)) << line;
  }
  // The master's next tick decides; the end phase pays the zombies' players on their clients.
  ASSERT_TRUE(Run(
      [&] {
        for (int i = 0; i < kClients; ++i)
          if (!HasLine(i, "end ")) return false;
        return true;
      },
      5));
  for (int i = 0; i < kClients; ++i) {
    SCOPED_TRACE(testing::Message() << "client " << i);
    EXPECT_EQ(room.LinesStarting(i, "end ").front().text, "end ZombieWin");
    bool zombieAtStart = Game(i).inGameTeam == PlayerTeam::Zombie;
    EXPECT_EQ(HasLine(i, "reward win"), zombieAtStart);
  }
  EXPECT_TRUE(Game(0)._restart);
  // The stage is rebuilt and a new wait begins everywhere.
  size_t layouts = room.LinesStarting(0, "layout").size();
  ASSERT_TRUE(Run(
      [&] {
        for (int i = 0; i < kClients; ++i)
          if (room.LinesStarting(i, "wait").size() < 2) return false;
        return true;
      },
      20));
  EXPECT_GT(room.LinesStarting(0, "layout").size(), layouts);
  (void)killerId;
}

TEST_F(CombatScenario, CallsForgedByAClientOwningNeitherSideChangeNothing) {
  // Two players' avatars on different clients and a third client that owns neither.
  std::vector<Player_Controller*> survivors = Side(0, PlayerTeam::Human);
  std::vector<Player_Controller*> zombies = Side(0, PlayerTeam::Zombie);
  auto player = [&](std::vector<Player_Controller*>& side) {
    auto it = std::find_if(side.begin(), side.end(), [](auto* a) { return !a->AI; });
    return it == side.end() ? side.front() : *it;
  };
  ASSERT_FALSE(survivors.empty());
  ASSERT_FALSE(zombies.empty());
  int victimId = player(survivors)->pv->ViewId(), zombieId = player(zombies)->pv->ViewId();
  int victimOwner = Owner(*Copy(0, victimId)), zombieOwner = Owner(*Copy(0, zombieId));
  int forger = 0;
  while (forger == victimOwner || forger == zombieOwner) ++forger;
  ASSERT_LT(forger, kClients);
  guard = false;
  Run([] { return false; }, 0.5);
  for (int i = 0; i < kClients; ++i)
    for (Player_Controller* a : All(i))
      if (a->_mine) a->HP->HP = 100;

  auto send = [&](int from, int id, const std::string& call, const engine::Args& args) {
    engine::World::Scope scope(room.World(from));
    Copy(from, id)->pv->Rpc(call, network::Target::All, args);
    Run([] { return false; }, 0.5);
  };
  auto victim = [&] { return Copy(victimOwner, victimId); };
  std::string zombieName = Copy(0, zombieId)->PlayerName;
  struct Case {
    const char* what;
    int target;
    std::string call;
    engine::Args args;
  } cases[] = {
      {"Deal in the zombie's name", victimId, "Deal", {zombieName, zombieId, 1000}},
      {"Deal naming a survivor", victimId, "Deal", {zombieName, victimId, 0}},
      {"DeadRPC on another's avatar", victimId, "DeadRPC", {engine::Value(engine::ValueList{zombieName, zombieId})}},
      {"KillAlert on another's zombie", zombieId, "KillAlert", {5}},
      {"SpeedUpEffect on another's zombie", zombieId, "SpeedUpEffect", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    send(forger, c.target, c.call, c.args);
    EXPECT_EQ(victim()->HP->HP, 100);
    for (int i = 0; i < kClients; ++i) {
      Player_Controller* copy = Copy(i, victimId);
      ASSERT_NE(copy, nullptr);
      EXPECT_NE(copy->gameObject().Parent(), room.Hub(i).L_PlayerGC.Get()) << "client " << i;
      EXPECT_EQ(Copy(i, zombieId)->gameObject().GetComponentInChildren<DestroySec>(), nullptr) << "client " << i;
      std::string streak = text::Format(Text(i, "tuser"), zombieName) + Text(i, "t5");
      EXPECT_FALSE(Shown(i, &UIManager::TopInfoText, streak)) << "client " << i;
    }
    EXPECT_EQ(Copy(zombieOwner, zombieId)->Kill, 0);
  }
  // The zombie's own owner is heard, with the bonus of the grade the victim's client knows.
  match_test::ScriptedRandom roll({match_test::ScriptedRandom::Int{40}});
  Game(victimOwner).ScriptRandom(&roll);
  int grade = Copy(victimOwner, zombieId)->Grade;
  send(zombieOwner, victimId, "Deal", {zombieName, zombieId, 1000});
  EXPECT_EQ(victim()->HP->HP, 100 - 40 - grade * 3);
  Game(victimOwner).ScriptRandom(nullptr);
}

TEST_F(CombatScenario, TheNextMasterFinishesADeadBotsCountDownAndSteersTheLivingBots) {
  // Two bots of the master's on a floor of their own, the same on every client.
  const engine::Vec3 floorAt{500, 0, 0};
  for (int i = 0; i < kClients; ++i) {
    engine::World::Scope scope(room.World(i));
    engine::GameObject& floor = room.World(i).CreateObject("Floor");
    floor.SetLayer(kLandLayer);
    floor.SetPosition(floorAt + engine::Vec3{0, -0.25f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({200, 0.5f, 10});
  }
  std::vector<Player_Controller*> bots;
  for (float x : {0.0f, 6.0f}) {
    engine::World::Scope scope(room.World(0));
    network::CreationData data{false, true, "Bot", 1, 0, 0, 0, 1, false};
    engine::GameObject* bot =
        room.Net(0).InstantiateRoomObject(Player_Controller::kHumanPath, floorAt + engine::Vec3{x, 0, 0}, {}, 0, data);
    ASSERT_NE(bot, nullptr);
    bots.push_back(bot->GetComponent<Player_Controller>());
  }
  Run([] { return false; }, 1);
  int dead = bots[0]->pv->ViewId(), living = bots[1]->pv->ViewId();
  {
    engine::World::Scope scope(room.World(0));
    bots[0]->Dead("", -9);
  }
  Run([] { return false; }, 0.5);  // "DeadRPC" reaches the others
  ASSERT_TRUE(Copy(1, dead));
  EXPECT_EQ(Copy(1, dead)->gameObject().Parent(), room.Hub(1).L_PlayerGC.Get());
  EXPECT_TRUE(Copy(1, living)->rb->IsKinematic());
  room.Remove(0);  // the master leaves during the count-down
  first = 1;
  // The count-down goes on where it was: 3 s after the death, not 3 s after the new master
  // notices it.
  EXPECT_TRUE(Run([&] { return !Copy(1, dead) && !Copy(2, dead); }, 2.7)) << "destroyed by the next master";
  int master = room.Net(1).IsMasterClient() ? 1 : 2;
  EXPECT_TRUE(Run([&] { return !Copy(master, living)->rb->IsKinematic(); }, 1)) << "the new master steers it";
  EXPECT_TRUE(Copy(3 - master, living)->rb->IsKinematic());
}

}  // namespace
}  // namespace scenario
