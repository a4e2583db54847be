#pragma once
// What the avatar's combat reads of the round on this client.
#include "match/game_manager.h"

namespace round_state {

// The final minute of play.
inline bool LastMinute() {
  GameManager* game = CurrentGame();
  return game && game->a60sec;
}

// The round's result is on screen: from the end phase's creation until it is destroyed.
inline bool EndScreen() {
  GameManager* game = CurrentGame();
  return game && game->GameEnd;
}

}  // namespace round_state
