#pragma once
// The local player's controls.
#include "platform/engine.h"

class ControllManager : public engine::Component {
 public:
  // The local player's own avatar (its Player_Controller object); none in the lobby and while
  // spectating.
  engine::Ref<engine::GameObject> PC;
  // The spectator camera follows players by itself.
  bool inGameSpecter = true;
  // The counter widget of an item use or heal in progress.
  engine::Ref<engine::GameObject> ActionCounter;
  // The on-screen buttons: 0 survivor, 1 zombie, 2 spectator, 3 none.
  int JoysticMode = 3;
  float FallChktime = 0;      // seconds neither on ground nor on a ladder
  float JumprestTime = 0;     // jump cooldown left
  float AddSpeed = 0;         // survivor escape boost left
  float ZombieItemSpeed = 0;  // zombie speed-up left

  void setJoystic(int mode) { JoysticMode = mode; }
};
