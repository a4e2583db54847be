#pragma once
// The match manager: the round state machine, joining, sides and bots.
//
// Every client runs Check once a second (the tick): it keeps the round clock and its labels,
// the numbers of survivors and zombies, creates this client's presence object once the user
// has pressed play and builds the status line. On the room's master the same tick drives the
// round: stage, wait phase, floor items, the end decision, the end phase and the tear-down.
// The phases themselves are the room-owned objects of match/game_phases.h.
//
// The master's timeline around the end of a round, by tick: T the decision; T+1 the end phase
// is created and the play phase destroyed; T+2 to T+6 the end screen counts down; T+7 the
// stage and the end phase go; T+8 a new stage is built; the tick after it starts a new wait.
#include <optional>
#include <string>

#include "core/end_type.h"
#include "core/player_team.h"
#include "core/round_state.h"
#include "match/random_source.h"
#include "platform/engine.h"

class GameStart;
class JoinPlayer;

class GameManager : public engine::Component, public RoundState {
 public:
  static constexpr const char* kWaitPath = "Public/GameWait";
  static constexpr const char* kReadyPath = "Public/GameReady";
  static constexpr const char* kStartPath = "Public/GameStart";
  static constexpr const char* kEndPath = "Public/GameEnd";
  static constexpr const char* kJoinPlayerPath = "Player/JoinPlayer";
  static constexpr int kHighPingMs = 1250;
  static constexpr int kHighPingBuilds = 6;
  static constexpr int kSinglePlayerChoice = 13;
  static constexpr size_t kRoomNameMaxChars = 16;  // longer names show as "public"
  static constexpr const char* kVersionText = "1.0";

  bool MasterClient = false;                  // this client is the room's master (tick)
  engine::Ref<engine::GameObject> GameWait;   // the current wait phase object
  engine::Ref<engine::GameObject> GameReady;  // the current ready phase object
  engine::Ref<::GameStart> GameStart;         // the play phase: present while a round is played
  engine::Ref<engine::GameObject> GameEnd;    // the current end phase object
  engine::Ref<JoinPlayer> joinPlayer;         // this client's presence object in the match
  PlayerTeam GameTeam = PlayerTeam::None;     // the local player's side now
  PlayerTeam inGameTeam = PlayerTeam::None;   // the side the player entered the play phase with
  bool GameJoinAlert = false;                 // this client has announced itself
  int GameTime = 200;                         // the round clock; the labels show it minus 6
  int GameUserCount = 0;                      // joined users when play began
  int Human_Count = 0;                        // living survivors (tick)
  int Zombie_Count = 0;                       // living zombies (tick)
  bool inGame = false;                        // the player is in the match (not the lobby)
  bool _restart = false;                      // the master has decided the end of the round
  int _endtype = static_cast<int>(EndType::None);
  int RestartWaitTime = 5;  // ticks the end screen has left
  bool a60sec = false;      // the final minute
  int infoTime = 60;        // tick counter of the chat tips
  bool inSecret = false;    // secret mode chosen in the lobby
  int pingchk = 0;          // status builds in a row with a high ping
  int chk = 0;              // tick counter of the status line
  int chktime = 0;          // tick counter of the clock resynchronisation

  // Starts the tick, sets the frame rate and reports "GameLogin".
  void Start() override;

  // ---- the tick and the clock (game_manager.cpp)
  void Check();
  void LimitCount();
  // The status line every fourth tick, the high-ping watch and the clock resync every 31.
  void VerString();
  // The round clock from the network time and the play phase's creation time, in [0, 206].
  void gameTimeSet();
  void PingFallback();
  void PingRestart();

  // ---- the match on this client (game_manager_match.cpp)
  // Shows or hides the name tags of the avatars by the viewer's side.
  void setPlayersNameView(PlayerTeam viewer, bool end);
  // The lobby's play button.
  void JoinGame();
  // True when every avatar in play is a bot, or there is none.
  bool CheckAllAI() const;
  // Resets this client's match state (avatars, items, side).
  void gameClear();

  // ---- rewards (game_manager_rewards.cpp)
  // A round win, paid when winteam is the side the player started play with and the round
  // lasted at least 80 s.
  void RewardGameWin(PlayerTeam winteam, int coin, int exp);
  // A reward with a pop-up above pos (the pop-up comes with the reward widgets); `what` names
  // it in the round log.
  void UIReward(engine::GameObject* pos, int coin, int exp, const char* what = "survival");

  // ---- sides and bots (game_manager_teams.cpp)
  // Master only: the draw of sides and the bot fill.
  void GameStartTeam(bool visible);
  // Master only: one bot, a room-owned avatar.
  void AICreate(bool zombie);
  void CreateAIHuman(int count);
  void CreateAIZombie(int count);
  engine::Vec3 getSpwanPoint();
  engine::Vec3 getSpwanPointZombieItem();

  // The round's random draws: the world's generator unless a test scripts them.
  match::RandomSource& Random();
  void ScriptRandom(match::RandomSource* source) { scripted_ = source; }

  // RoundState, for the areas below the match (game_manager_round.cpp).
  bool PlayPhaseRunning() const override;
  std::optional<PlayFigures> Play() const override;
  bool ReadyPhaseRunning() const override { return static_cast<bool>(GameReady); }
  int Clock() const override { return GameTime; }
  bool LastMinute() const override { return a60sec; }
  bool EndDecided() const override { return _restart; }
  bool EndScreen() const override { return static_cast<bool>(GameEnd); }
  bool Master() const override { return MasterClient; }
  PlayerTeam LocalSide() const override { return GameTeam; }
  PlayerTeam EnteredSide() const override { return inGameTeam; }
  bool SecretMode() const override { return inSecret; }
  engine::GameObject* PresenceObject() const override;
  void Reward(engine::GameObject* pos, int coin, int exp, const char* what) override { UIReward(pos, coin, exp, what); }
  int RollInt(int min, int max) override { return Random().RangeInt(min, max); }
  void SetLocalSide(PlayerTeam side) override { GameTeam = side; }
  void ShowNameTags(PlayerTeam viewer, bool end) override { setPlayersNameView(viewer, end); }
  void LeaveMatch() override;
  void ClearMatch() override { gameClear(); }
  void ResyncClock() override { gameTimeSet(); }

  const engine::MethodTable& Methods() const override;

 private:
  match::RandomSource* scripted_ = nullptr;
  std::optional<match::WorldRandom> worldRandom_;
  void Presence();
  void CountClock();
  void ShowClock();
  void MasterTick();
  void EndDecision();
  void SpawnZombieItem();
  void ChatTip();
  std::string StatusText();
  engine::Vec3 SpawnPoint(float height);
};

// The hub's GameManager of the current world, or null.
GameManager* CurrentGame();
// The play phase while a round is played on this client; null otherwise.
GameStart* CurrentPlayPhase();
