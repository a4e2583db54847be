#pragma once
// What the avatar's combat reads of the round on this client.
#include "match/game_manager.h"

namespace round_state {

// The final minute of play.
inline bool LastMinute() {
  GameManager* game = CurrentGame();
  return game && game->a60sec;
}

}  // namespace round_state
