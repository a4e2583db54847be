// The tick, the round clock and the status line.
#include "match/game_manager.h"

#include "characters/match_hub.h"
#include "core/main_manager.h"
#include "core/round_rules.h"
#include "core/static_manager.h"
#include "match/game_phases.h"
#include "match/join_player.h"
#include "platform/analytics.h"
#include "platform/network.h"
#include "platform/utf8.h"
#include "profile/info_manager.h"
#include "text/lang_manager.h"
#include "ui/limit_text.h"
#include "ui/sound_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "world/item_resources.h"
#include "world/map_element.h"
#include "world/map_manager.h"

using match::Children;
using match::Hub;
using match::Interface;

namespace {

// The clock runs 6 ahead of what is shown, so 66 is a displayed 60.
constexpr int kFinalMinuteClock = 66;
constexpr int kClockCap = 206;
constexpr int kBrokenClock = 500;
// This and the next two count calls of Check, which come once a second.
constexpr int kStatusEvery = 4;
constexpr int kResyncEvery = 31;
constexpr int kTipEvery = 120;

bool InRoom() {
  network::Client* net = network::Current();
  return net && net->IsConnected() && net->InRoom();
}

void ShowClockText(int gameTime) {
  UIManager* ui = Interface();
  if (ui && ui->GameTimeText) ui->GameTimeText->SetText(std::to_string(gameTime));
}

}  // namespace

GameManager* CurrentGame() { return MainManager::Get(&MainManager::Game); }

GameStart* CurrentPlayPhase() {
  GameManager* game = CurrentGame();
  return game ? game->GameStart.Get() : nullptr;
}

match::RandomSource& GameManager::Random() {
  if (scripted_) return *scripted_;
  if (!worldRandom_) worldRandom_.emplace(world().Rng());
  return *worldRandom_;
}

void GameManager::Start() {
  // Check is found by name through Methods, so the string and the table entry must agree. It runs
  // after one second and then once a second, which makes the tick counters below count seconds.
  InvokeRepeating("Check", 1, 1);
  world().App().targetFrameRate = 60;
  analytics::LogEvent("GameLogin");
}

// ---- the tick ----------------------------------------------------------------------------

void GameManager::Check() {
  // Order matters inside a room: the counts are taken before LimitCount shows them, the master
  // role is read anew before MasterTick, and the clock is counted down before it is shown. The
  // status line and the tips after the block also run outside a room.
  if (InRoom()) {
    Presence();
    MainManager* mm = Hub();
    Human_Count = mm ? Children(mm->L_Human) : 0;
    Zombie_Count = mm ? Children(mm->L_Zombie) : 0;
    LimitCount();
    MasterClient = network::Current()->IsMasterClient();
    CountClock();
    ShowClock();
    if (MasterClient) MasterTick();
    SpawnZombieItem();
  }
  VerString();
  ChatTip();
}

void GameManager::Presence() {
  // Nothing happens once joinPlayer is set; if the creation fails it stays empty and the next tick
  // tries again.
  if (!inGame || joinPlayer) return;
  InfoManager* info = MainManager::Get(&MainManager::Info);
  network::CreationData data{info ? info->PlayerName : std::string(" "), info ? info->getLevel() : 1};
  engine::GameObject* presence = network::Current()->Instantiate(kJoinPlayerPath, engine::Vec3::Zero(),
                                                                 engine::Quat::Identity(), 0, std::move(data));
  if (presence) joinPlayer = presence->GetComponent<JoinPlayer>();
}

void GameManager::CountClock() {
  // Counting stops at 6, displayed as 0: a clock of 7 goes to 6, and from then on this returns.
  if (GameTime < 7 || !GameStart) return;
  --GameTime;
  SoundManager* sound = MainManager::Get(&MainManager::Sound);
  // The flag makes the change to the last minute happen once: 67 becomes 66 and the flag is set,
  // and at 65 neither branch runs.
  if (!a60sec && GameTime <= kFinalMinuteClock) {
    a60sec = true;
    if (sound) sound->setMusic("Game", 0, 0.36f);
    if (UIManager* ui = Interface()) {
      match::Alert(ui->AlertText, "game_60sec_limit", 5);
      match::Alert(ui->AlertText2, "game_zombie_speedup", 5);
    }
  } else if (GameTime >= kFinalMinuteClock + 1) {
    a60sec = false;
    if (sound && sound->Game0Musicon) {
      // Track 0 of "Game" is the one started for the last minute above, so the draw starts at 1.
      if (inGame)
        sound->setMusic("Game", world().Rng().RangeInclusive(1, StaticManager::GameMusicCount - 1), 0.75f);
      else
        sound->setMusic("Loby", world().Rng().RangeInclusive(1, StaticManager::LobyMusicCount - 1), 1.0f);
    }
  }
}

void GameManager::ShowClock() { ShowClockText(GameTime <= 5 ? 0 : GameTime - 6); }

// Runs the round on the master client, taking one branch per tick. The order of the tests matters:
// while the map is empty it is generated and no phase is touched, and a wait phase is created only
// when no phase exists and somebody has joined.
void GameManager::MasterTick() {
  MainManager* mm = Hub();
  network::Client* net = network::Current();
  if (!mm || !mm->Map) return;
  if (mm->Map->gameObject().ChildCount() == 0) {
    mm->Map->GenerateMap();
  } else if (!GameWait && !GameReady && !GameStart && !GameEnd && Children(mm->L_JoinPlayer) >= 1) {
    for (engine::GameObject* child : gameObject().Children()) match::DestroyThroughNetwork(child);
    GameWait = net->InstantiateRoomObject(kWaitPath, engine::Vec3::Zero(), engine::Quat::Identity(), 0,
                                          {match::NetworkSeconds()});
  } else if (GameStart) {
    // The flag was set by EndDecision in an earlier tick. The end phase is created before the play
    // phase is destroyed, because its creation data is read from GameStart.
    if (_restart) {
      net->InstantiateRoomObject(kEndPath, engine::Vec3::Zero(), engine::Quat::Identity(), 0,
                                 {_endtype, GameStart->Start_User_Count, GameStart->HZratio, GameStart->ZHratio});
      match::DestroyThroughNetwork(&GameStart->gameObject());
    } else {
      // Refilled on each tick of play before the end is decided, so the countdown in the end phase
      // starts from the full value.
      RestartWaitTime = StaticManager::RestartWaitTime;
    }
    // The extra items are 15 percent of the users, rounded down: 10 users give int(1.5) = 1 more.
    // GenerateItem is called at most once per tick, so a shortage fills up gradually.
    if (Children(mm->L_Item) < StaticManager::MapItemCount + static_cast<int>(GameUserCount * 0.15))
      mm->Map->GenerateItem();
    if (!_restart) EndDecision();
  } else if (GameReady) {
    if (Children(mm->L_Item) < StaticManager::MapItemCount) mm->Map->GenerateItem();
  } else if (GameEnd) {
    if (RestartWaitTime > 0) {
      --RestartWaitTime;
    } else {
      // Emptying the map and removing the end phase lead the next ticks back to the first
      // branches: a new map, then a new wait phase. The loop gives up at the first piece that
      // cannot be destroyed.
      for (engine::GameObject* piece : mm->Map->gameObject().Children())
        if (!match::DestroyThroughNetwork(piece)) break;
      match::DestroyThroughNetwork(GameEnd.Get());
    }
  }
}

void GameManager::EndDecision() {
  MainManager* mm = Hub();
  auto end =
      round_rules::DecideEnd(GameTime, Children(mm->L_Human), Children(mm->L_Zombie), Children(mm->L_JoinPlayer));
  if (!end) return;
  _endtype = static_cast<int>(*end);
  _restart = true;
}

void GameManager::SpawnZombieItem() {
  MainManager* mm = Hub();
  MapElement* stage = mm && mm->Map ? mm->Map->CurruntMap.Get() : nullptr;
  std::optional<int> floors = stage ? std::optional<int>(stage->MapV) : std::nullopt;
  bool zombie = GameTeam == PlayerTeam::Zombie;
  // The null test on mm has to stay first, as the call after it reads mm->L_ZombieItem. This does
  // not depend on being the master, and the pickup is created in the local world rather than
  // through the network client.
  if (!mm ||
      !round_rules::ZombiePickupDue(GameStart.Get() != nullptr, zombie, GameTime, floors, Children(mm->L_ZombieItem)))
    return;
  std::string path = kZombiePickupPrefix + std::to_string(world().Rng().Range(0, kZombiePickupKinds));
  if (const engine::Prefab* prefab = world().LoadPrefab(path))
    world().Instantiate(*prefab, getSpwanPointZombieItem(), engine::Quat::Identity(), mm->L_ZombieItem.Get());
}

void GameManager::ChatTip() {
  // From 0 the counter takes 120 ticks to reach 120, and the tick after that shows the tip.
  if (infoTime < kTipEvery) {
    ++infoTime;
    return;
  }
  infoTime = 0;
  UIManager* ui = Interface();
  std::string tip = LangManager::Text("info_" + std::to_string(world().Rng().RangeInclusive(1, 3)));
  if (ui && ui->Chat) ui->Chat->Add("[D1B2FF]*" + tip);
}

void GameManager::LimitCount() {
  UIManager* ui = Interface();
  if (!ui) return;
  // A count of zero hides the label; SetActive is called only when the state has to change.
  auto show = [](const engine::Ref<LimitText>& limit, int count) {
    if (!limit) return;
    engine::GameObject& o = limit->gameObject();
    if (count > 0) {
      if (!o.ActiveSelf()) o.SetActive(true);
      limit->setText(count);
    } else if (o.ActiveSelf()) {
      o.SetActive(false);
    }
  };
  show(ui->HumanLimit, Human_Count);
  show(ui->ZombieLimit, Zombie_Count);
}

// ---- the status line and the clock -------------------------------------------------------

void GameManager::VerString() {
  ++chk;
  ++chktime;
  if (chk >= kStatusEvery) {
    chk = 0;
    // StatusText also counts high pings, so building it more often would bring the fallback
    // sooner.
    std::string text = StatusText();
    UIManager* ui = Interface();
    if (ui && ui->GameInfoText) ui->GameInfoText->SetText(text);
  }
  if (chktime >= kResyncEvery) {
    chktime = 0;
    gameTimeSet();
  }
}

std::string GameManager::StatusText() {
  network::Client* net = network::Current();
  Connection* server = MainManager::Offered<Connection>(&MainManager::Server);
  int ping = net ? net->PingMs() : 0;
  std::string text =
      engine::Concat("Ping: ", ping, "ms", ", ", kVersionText, "ver", ", ",
                     server ? server->ServerName() : std::string(), LangManager::Text("loby_button_server"));
  if (!server || !server->RoomJoined() || !net || net->OfflineMode()) return text;
  text += ", ";
  auto room = net->CurrentRoom();
  if (net->IsConnected() && room) {
    // Another player may have named the room: its brackets show as written.
    bool byName = utf8::Utf16Length(room->name).value_or(room->name.size()) < kRoomNameMaxChars;
    // A name shorter than kRoomNameMaxChars in UTF-16 units is taken as a player's and escaped; a
    // longer one is replaced by the word for public. When no UTF-16 length is available, the byte
    // count decides.
    text += "[ " + (byName ? widgets::EscapeMarkup(room->name) : LangManager::Text("public")) + " ] " +
            LangManager::Text("channel");
  }
  if (room) text += room->isVisible ? " " : " X";
  if (ping > kHighPingMs) {
    // The high pings must come in a row: one build at or below the limit sets the count back to 0.
    if (++pingchk >= kHighPingBuilds) PingFallback();
  } else {
    pingchk = 0;
  }
  return text;
}

void GameManager::gameTimeSet() {
  if (!GameStart) {
    ShowClockText(GameTime - 6);
    return;
  }
  network::Client* net = network::Current();
  double now = net ? net->Time() : 0.0;
  const auto& data = GameStart->pv ? GameStart->pv->InstantiationData() : network::CreationData{};
  int created = data.empty() ? 0 : data[0].AsInt();
  // Derives the clock from the network time and the play phase's creation data instead of trusting
  // the local countdown. With a start value of 206 and 100 seconds gone it is 106, shown as 100.
  int clock = StaticManager::GameTime - round_rules::ToInt(now - created);
  // A broken network time counts as over; the clock never runs below 0 or above its start.
  if (clock > kBrokenClock) clock = 0;
  // The test above has to come before this clamp, which would turn a broken 600 into a full 206.
  GameTime = std::clamp(clock, 0, kClockCap);
  ShowClockText(GameTime < 7 ? 0 : GameTime - 6);
  a60sec = GameTime <= kFinalMinuteClock;
}

void GameManager::PingFallback() { Invoke("PingRestart", 1); }

void GameManager::PingRestart() {
  Connection* server = MainManager::Offered<Connection>(&MainManager::Server);
  if (server) server->Reconnect(kSinglePlayerChoice);
}

// Names given to Invoke and InvokeRepeating, such as "PingRestart" and "Check", need their entry
// here, so a renaming has to change both places.
const engine::MethodTable& GameManager::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<GameManager>()
                                               .Add("Check", &GameManager::Check)
                                               .Add("gameTimeSet", &GameManager::gameTimeSet)
                                               .Add("PingRestart", &GameManager::PingRestart)
                                               .Add("JoinGame", &GameManager::JoinGame)
                                               .Add("GameStartTeam", &GameManager::GameStartTeam)
                                               .Add("AICreate", &GameManager::AICreate)
                                               .Add("CreateAIHuman", &GameManager::CreateAIHuman)
                                               .Add("CreateAIZombie", &GameManager::CreateAIZombie);
  return table;
}
