// The round as the areas below the match read it (RoundState).
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "match/join_player.h"

bool GameManager::PlayPhaseRunning() const { return static_cast<bool>(GameStart); }

// Empty outside play; the figures are copied, so they outlive the phase object.
std::optional<RoundState::PlayFigures> GameManager::Play() const {
  const ::GameStart* play = GameStart.Get();
  if (!play) return std::nullopt;
  return PlayFigures{play->Start_User_Count, play->HZratio, play->ZHratio};
}

engine::GameObject* GameManager::PresenceObject() const { return joinPlayer ? &joinPlayer->gameObject() : nullptr; }

void GameManager::LeaveMatch() {
  inGame = false;
  GameTeam = PlayerTeam::None;
  // With None here no winning side matches in RewardGameWin, so a player who has left is not paid.
  inGameTeam = PlayerTeam::None;
  setPlayersNameView(PlayerTeam::None, false);
}
