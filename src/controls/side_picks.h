#pragma once
// The players in play, as the hub's containers hold them (L_Human, L_Zombie), and random picks
// among them.
#include "platform/engine.h"

class Player_Controller;

namespace controls {

class SidePicks {
 public:
  explicit SidePicks(engine::Random& random) : random_(random) {}
  int Survivors() const;
  int Zombies() const;
  // A random child of the side's container (half-open range over its children); null when the
  // side is empty.
  Player_Controller* RandomSurvivor() const;
  Player_Controller* RandomZombie() const;

 private:
  Player_Controller* RandomOf(engine::GameObject* side) const;
  engine::Random& random_;
};

}  // namespace controls
