/*
 * Runs a round as a chain of network objects, wait, ready, play and end, each of which sets itself
 * up in Awake and registers with the manager. The wait and ready objects carry their start second
 * in creation data, so clients count down to a common moment. Only the master hands over: wait
 * draws the sides and creates ready, and ready creates play with the head counts. The end object
 * pays from figures in its own creation data and does not need the play phase. An object the room
 * does not own is refused before it touches the manager's state.
 */
#include "match/game_phases.h"

#include "characters/match_hub.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "core/round_rules.h"
#include "core/static_manager.h"
#include "match/game_manager.h"
#include "platform/analytics.h"
#include "ui/sound_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"
#include "ui/ui_manager.h"

using match::Alert;
using match::Interface;

namespace {

constexpr double kMaxWaitAhead = 5;  // a wait may start at most this much beyond its length
constexpr int kInvisibleMasterActor = 5000;

// The shared empty list lets IntAt and FloatAt give 0 for a missing view just as they do for a
// short list.
const network::CreationData& Data(const engine::Ref<network::NetworkView>& pv) {
  static const network::CreationData none;
  return pv ? pv->InstantiationData() : none;
}

int IntAt(const engine::Ref<network::NetworkView>& pv, size_t i) {
  const auto& d = Data(pv);
  return i < d.size() ? d[i].AsInt() : 0;
}

float FloatAt(const engine::Ref<network::NetworkView>& pv, size_t i) {
  const auto& d = Data(pv);
  return i < d.size() ? d[i].AsFloat() : 0.0f;
}

double Now() {
  network::Client* net = network::Current();
  return net ? net->Time() : 0.0;
}

bool Offline() {
  network::Client* net = network::Current();
  return net && net->OfflineMode();
}

// Takes the phase's network view and hangs the phase under GameManager's object. Only the
// room may own a phase: anything else is removed on this client and not acted on.
bool AcceptPhase(engine::Component& phase, engine::Ref<network::NetworkView>& pv) {
  // Each Awake must return when this gives false, or a refused object would still register itself
  // with the manager.
  pv = phase.gameObject().GetComponent<network::NetworkView>();
  if (pv && !pv->IsRoomObject()) {
    engine::LogError("round: refused the phase object ", pv->PrefabPath(), " of actor ", pv->OwnerActor(),
                     ": phases belong to the room");
    phase.SetEnabled(false);
    engine::Destroy(&phase.gameObject());
    return false;
  }
  if (GameManager* game = CurrentGame()) phase.gameObject().SetParent(&game->gameObject());
  return true;
}

// The phase leaves every client; a phase already on its way out is left alone.
void LeavePhase(const engine::Ref<network::NetworkView>& pv) {
  network::Client* net = network::Current();
  if (net && pv && pv->ViewId() != 0 && net->FindView(pv->ViewId()) == pv.Get()) net->Destroy(*pv);
}

void CountTo(double endTime) {
  UIManager* ui = Interface();
  // The end comes from creation data: held to int, whatever time the room sent.
  if (ui && ui->CountText) ui->CountText->setCountTimestamp(round_rules::ToInt(endTime));
}

}  // namespace

// Counts down on every client but returns true only on the master. The count goes on below zero,
// so a client that becomes master late hands over on its next step. Once wait is false a step only
// repeats the removal, so the next phase is not created twice.
bool CountingPhase::HandOverDue() {
  waitTime -= static_cast<float>(world().DeltaTime());
  if (!wait) {
    LeavePhase(pv);
    return false;
  }
  GameManager* game = CurrentGame();
  return waitTime <= 0 && game && game->MasterClient;
}

// ---- wait --------------------------------------------------------------------------------

void GameWait::Awake() {
  if (!AcceptPhase(*this, pv)) return;
  GameManager* game = CurrentGame();
  if (game) {
    game->GameWait = &gameObject();
    game->gameClear();
  }
  match::RoundLog("wait");
  double t0 = IntAt(pv, 0);
  // Offline the wait is cut to 30 percent and truncated to whole seconds: a setting of 25 would
  // become 7.
  double length = Offline() ? static_cast<int>(StaticManager::Game_Wait_Time * 0.3f) : StaticManager::Game_Wait_Time;
  double now = Now();
  // Measured against network time, so a client that joins late waits for the same moment: with t0
  // at 100, a length of 25 and now at 110, 15 seconds remain.
  waitTime = static_cast<float>(t0 + length - now);
  CountTo(t0 + length);
  // A start time far ahead would stall the round, so the wait is capped at the full length plus 5
  // and the on-screen count is set again to match.
  if (waitTime > StaticManager::Game_Wait_Time + kMaxWaitAhead) {
    waitTime = static_cast<float>(StaticManager::Game_Wait_Time + kMaxWaitAhead);
    CountTo(now + waitTime);
  }
  if (UIManager* ui = Interface()) Alert(ui->AlertText2, "game_wait", 10);
  if (game) {
    game->_restart = false;
    game->GameTime = StaticManager::GameTime;
    game->gameTimeSet();
  }
}

void GameWait::FixedUpdate() {
  if (!HandOverDue()) return;
  GameManager* game = CurrentGame();
  network::Client* net = network::Current();
  if (!net) return;
  auto room = net->CurrentRoom();
  bool visible = room && room->isVisible;
  // Cleared before the draw so that the sides are drawn once. The return above leaves it set when
  // there is no client, and the next step tries again.
  wait = false;
  // A hidden online room with a single player gets the alert and no ready phase; a visible room
  // goes on even with one player.
  if (net->OfflineMode() || visible || (room && room->playerCount > 1)) {
    game->GameStartTeam(visible);
    net->InstantiateRoomObject(GameManager::kReadyPath, engine::Vec3::Zero(), engine::Quat::Identity(), 0,
                               {match::NetworkSeconds()});
  } else if (UIManager* ui = Interface()) {
    Alert(ui->AlertText, "game_no_player", 4);
  }
  LeavePhase(pv);
}

// ---- ready -------------------------------------------------------------------------------

void GameReady::Awake() {
  if (!AcceptPhase(*this, pv)) return;
  double t0 = IntAt(pv, 0);
  waitTime = static_cast<float>(StaticManager::Game_Ready_Time + t0 - Now());
  CountTo(StaticManager::Game_Ready_Time + t0);
  GameManager* game = CurrentGame();
  if (game) game->GameReady = &gameObject();
  match::RoundLog("ready");
  if (UIManager* ui = Interface()) {
    Alert(ui->AlertText, "game_ready", 5);
    Alert(ui->TopInfoText, "game_ready_info", 10);
  }
  if (game) {
    game->GameTime = StaticManager::GameTime;
    game->gameTimeSet();
  }
  analytics::LogEvent("GameReady");
}

void GameReady::FixedUpdate() {
  if (!HandOverDue()) return;
  network::Client* net = network::Current();
  MainManager* mm = match::Hub();
  if (!net || !mm) return;
  // The head counts travel as creation data, so clients work out the same ratios whatever their
  // own lists hold. GameStart reads them by position: 1 users, 2 zombies, 3 survivors. Play is
  // created before ready leaves, so no gap opens between the two.
  net->InstantiateRoomObject(GameManager::kStartPath, engine::Vec3::Zero(), engine::Quat::Identity(), 0,
                             {match::NetworkSeconds(), match::Children(mm->L_JoinPlayer), match::Children(mm->L_Zombie),
                              match::Children(mm->L_Human)});
  wait = false;
  LeavePhase(pv);
}

// ---- play --------------------------------------------------------------------------------

void GameStart::Awake() {
  if (!AcceptPhase(*this, pv)) return;
  GameManager* game = CurrentGame();
  MainManager* mm = match::Hub();
  if (game) game->GameStart = this;
  UIManager* ui = Interface();
  if (ui && ui->AlertText2) ui->AlertText2->addDontVisibleText(" ", 1);
  if (game && mm) game->GameUserCount = match::Children(mm->L_JoinPlayer);
  if (ui) Alert(ui->AlertText, "game_start", 4);
  if (game) {
    game->setPlayersNameView(game->GameTeam, false);
    // Kept apart from GameTeam, which SetLocalSide can change during play; the win reward and the
    // survivor bonus go by this one.
    game->inGameTeam = game->GameTeam;
  }
  Start_User_Count = std::max(IntAt(pv, 1), 0);
  Start_Zombie_Count = std::max(IntAt(pv, 2), 0);
  Start_Human_Count = std::max(IntAt(pv, 3), 0);
  round_rules::Ratios ratios = round_rules::StartRatios(Start_Human_Count, Start_Zombie_Count);
  HZratio = ratios.HZratio;
  ZHratio = ratios.ZHratio;
  match::RoundLog(engine::Concat("play: users ", Start_User_Count, ", zombies ", Start_Zombie_Count, ", survivors ",
                                 Start_Human_Count));
  // The call is looked up by name, so the string must match the entry in Methods.
  Invoke("gameTimeSet", 1);
}

void GameStart::gameTimeSet() {
  if (GameManager* game = CurrentGame()) game->gameTimeSet();
}

const engine::MethodTable& GameStart::Methods() const {
  static const engine::MethodTable table =
      engine::MethodTable::Of<GameStart>().Add("gameTimeSet", &GameStart::gameTimeSet);
  return table;
}

// ---- end ---------------------------------------------------------------------------------

void GameEnd::Awake() {
  if (!AcceptPhase(*this, pv)) return;
  GameManager* game = CurrentGame();
  if (game) {
    game->GameEnd = &gameObject();
    // Every client may become the master during the end screen: each counts it afresh.
    game->RestartWaitTime = StaticManager::RestartWaitTime;
  }
  gameEnd(IntAt(pv, 0));
  if (!game) return;
  game->setPlayersNameView(PlayerTeam::None, true);
  MainManager* mm = match::Hub();
  if (mm && mm->Sound) {
    if (game->inGame)
      mm->Sound->setMusic("Game", world().Rng().RangeInclusive(1, 3), 0.75f);
    else
      mm->Sound->setMusic("Loby", world().Rng().RangeInclusive(1, 4), 1.0f);
  }
  network::Client* net = network::Current();
  // Actor number 5001 hides the room, 5000 does not. Once hidden, an online room needs a second
  // player for a wait to lead on to ready.
  if (net && net->IsMasterClient() && net->LocalActorNumber() > kInvisibleMasterActor) net->SetRoomVisible(false);
}

// Users and ratios come from the end object's own data, since the play phase is destroyed around
// the time this one appears. They are clamped before they enter the reward formulas.
int GameEnd::Users() const { return round_rules::ClampUsers(IntAt(pv, 1)); }

float GameEnd::Ratio(bool zombie) const {
  return zombie ? round_rules::ClampHZratio(FloatAt(pv, 2)) : round_rules::ClampZHratio(FloatAt(pv, 3));
}

int GameEnd::getRewardCoin(bool zombie) {
  GameManager* game = CurrentGame();
  float d = game ? game->Random().RangeFloat(0.9f, 1.1f) : 1.0f;
  return round_rules::WinCoin(Users(), Ratio(zombie), d);
}

int GameEnd::getRewardExp(bool zombie) {
  GameManager* game = CurrentGame();
  float d = game ? game->Random().RangeFloat(0.9f, 1.1f) : 1.0f;
  return round_rules::WinExp(Users(), Ratio(zombie), d);
}

void GameEnd::gameEnd(int type) {
  match::RoundLog(engine::Concat("end ", EndTypeName(type)));
  GameManager* game = CurrentGame();
  UIManager* ui = Interface();
  auto win = [&](PlayerTeam side, const char* key) {
    if (ui) Alert(ui->AlertText, key, 9);
    bool zombie = side == PlayerTeam::Zombie;
    int coin = getRewardCoin(zombie);  // gold before experience: the factors are drawn in this order
    int exp = getRewardExp(zombie);
    if (game) game->RewardGameWin(side, coin, exp);
  };
  switch (static_cast<EndType>(type)) {
    case EndType::TimeOver:
      // Set before paying, as both rewards read this clock. The labels show it minus 6, so they
      // read 0.
      if (game) game->GameTime = 6;
      win(PlayerTeam::Human, "game_timeover_human_win");
      SurvivorBonus();
      break;
    case EndType::ZombieWin:
      win(PlayerTeam::Zombie, "game_zombie_win");
      break;
    case EndType::HumanWin:
      win(PlayerTeam::Human, "game_human_win");
      SurvivorBonus();
      break;
    case EndType::NoPlayers:
      if (ui) Alert(ui->AlertText2, "game_restart_wait", 9);
      break;
    default:
      break;
  }
}

// Paid on top of the win, and only to a player who has an avatar and entered play as a survivor.
// After a timeout the clock used here is 6.
void GameEnd::SurvivorBonus() {
  GameManager* game = CurrentGame();
  MainManager* mm = match::Hub();
  engine::GameObject* avatar = mm && mm->Controll ? mm->Controll->PC.Get() : nullptr;
  if (!game || !avatar || game->GameTime > round_rules::kSurvivorBonusLastClock ||
      game->inGameTeam != PlayerTeam::Human)
    return;
  int t = game->GameTime;
  float z = Ratio(false);
  game->UIReward(avatar, round_rules::SurvivorCoin(t, Users(), z), round_rules::SurvivorExp(t, Users(), z));
}

// ---- resources ---------------------------------------------------------------------------

void RegisterPhaseResources(engine::World& world) {
  // The pointer argument is never read; it only lets the compiler deduce T.
  auto phase = [&world]<class T>(const char* path, T*) {
    world.RegisterPrefab(path, [](engine::GameObject& root) {
      // The view is added first because the phase looks it up on this object in Awake.
      root.AddComponent<network::NetworkView>();
      root.AddComponent<T>();
    });
  };
  phase(GameManager::kWaitPath, static_cast<GameWait*>(nullptr));
  phase(GameManager::kReadyPath, static_cast<GameReady*>(nullptr));
  phase(GameManager::kStartPath, static_cast<::GameStart*>(nullptr));
  phase(GameManager::kEndPath, static_cast<::GameEnd*>(nullptr));
}
