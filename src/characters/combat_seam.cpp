// Stand-ins for the combat code's entry points that the local actions and the fire call,
// until the combat code lands: the least of what it does (no sounds, no death, no random
// damage). Delete this file when it does.
#include "characters/player_controller.h"
#include "characters/player_hp.h"

namespace {
constexpr int kLeastFireDamage = 19;
}

void Player_Controller::DealFire(const std::string&, int) {
  if (_mine && HP) HP->addHP(-kLeastFireDamage, !AI);
}

void Player_HP::setHeal2() {
  Heal2 = true;
  c = 20;
}
