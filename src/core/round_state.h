#pragma once
// The round as the areas below the match see it: what they read of it on this client, and the
// few things they ask of it. The match's GameManager offers it through the hub (see
// core/hub_slot.h), so that avatars, controls, items and the interface need not know the match.
#include <optional>

#include "core/player_team.h"
#include "platform/engine.h"

class RoundState {
 public:
  // The play phase's reward figures, as it carries them.
  struct PlayFigures {
    int users = 0;         // joined users when play began
    float HZratio = 3;     // the zombies' reward factor
    float ZHratio = 0.3f;  // the survivors' reward factor
  };

  // ---- read
  virtual bool PlayPhaseRunning() const = 0;
  // The figures of the play phase while a round is played on this client.
  virtual std::optional<PlayFigures> Play() const = 0;
  virtual bool ReadyPhaseRunning() const = 0;
  // The round clock; the labels show it minus 6.
  virtual int Clock() const = 0;
  virtual bool LastMinute() const = 0;
  // The master has decided the end of the round.
  virtual bool EndDecided() const = 0;
  // The round's result is on screen: from the end phase's creation until it is destroyed.
  virtual bool EndScreen() const = 0;
  virtual bool Master() const = 0;
  // The local player's side now, and the side it entered the play phase with.
  virtual PlayerTeam LocalSide() const = 0;
  virtual PlayerTeam EnteredSide() const = 0;
  virtual bool SecretMode() const = 0;
  // This client's presence object in the match, once the player has joined; null before.
  virtual engine::GameObject* PresenceObject() const = 0;

  // ---- asked
  // A reward with a pop-up above pos; `what` names it in the round log.
  virtual void Reward(engine::GameObject* pos, int coin, int exp, const char* what) = 0;
  // One of the round's random draws, both bounds included.
  virtual int RollInt(int min, int max) = 0;
  virtual void SetLocalSide(PlayerTeam side) = 0;
  // Shows or hides the avatars' name tags by the viewer's side.
  virtual void ShowNameTags(PlayerTeam viewer, bool end) = 0;
  // The player leaves the match for the lobby: out of the match, no side, no name tags. The
  // caller destroys the presence.
  virtual void LeaveMatch() = 0;
  // Resets this client's match state (avatars, items, side).
  virtual void ClearMatch() = 0;
  // Sets the clock again from the network time.
  virtual void ResyncClock() = 0;

 protected:
  ~RoundState() = default;
};

// The round of the current world's hub; null outside scene 1 or while no match is bound.
RoundState* CurrentRound();

// A round is being played on this client.
inline bool PlayPhaseRunning() {
  const RoundState* round = CurrentRound();
  return round && round->PlayPhaseRunning();
}

namespace round_state {

// The final minute of play.
inline bool LastMinute() {
  const RoundState* round = CurrentRound();
  return round && round->LastMinute();
}

inline bool EndScreen() {
  const RoundState* round = CurrentRound();
  return round && round->EndScreen();
}

}  // namespace round_state
