#pragma once
// What the avatar's combat reads of the round on this client.
#include "match/game_manager.h"

class GameStart;

namespace round_state {

// The play phase, while a round is played; null otherwise.
inline GameStart* PlayPhase() {
  GameManager* game = CurrentGame();
  return game ? game->GameStart.Get() : nullptr;
}
inline bool PlayPhaseRunning() { return PlayPhase() != nullptr; }
// The final minute of play.
inline bool LastMinute() {
  GameManager* game = CurrentGame();
  return game && game->a60sec;
}

}  // namespace round_state
