#pragma once
// The match manager: the round state machine, joining, sides and bots.
#include "platform/engine.h"

// The side of a player or avatar.
enum class PlayerTeam { None = 0, Human = 1, Zombie = 2, Dead = 3 };

class GameManager : public engine::Component {
 public:
  bool inGame = false;                           // the player is in the match (not the lobby)
  PlayerTeam GameTeam = PlayerTeam::None;        // the local player's side now
  PlayerTeam inGameTeam = PlayerTeam::None;      // the side the player entered the play phase with
  // The local player's presence object (its JoinPlayer component), or none.
  engine::Ref<engine::GameObject> joinPlayer;

  // Shows or hides the name tags by the viewer's side. There are no avatars with tags yet,
  // so there is nothing to show or hide.
  void setPlayersNameView(PlayerTeam viewer, bool end) { (void)viewer, (void)end; }

  // Resets this client's match state (avatars, items, side) when a room is joined or a round
  // is cleared. Without rounds there is no match state to reset yet.
  void gameClear() {}
};
