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
};
