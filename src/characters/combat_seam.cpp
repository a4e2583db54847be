// Stand-ins for the combat code's entry points that the local actions call, until the combat
// code lands: they record the call and do nothing else. Delete this file when it does.
#include "characters/player_hp.h"

void Player_HP::setHeal2() {
  Heal2 = true;
  c = 20;
}
