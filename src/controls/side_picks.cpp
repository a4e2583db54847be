/*
 * Counts the players of a side and picks one at random, reading the hub's containers afresh on
 * each call. A missing hub or container counts as an empty side.
 */
#include "controls/side_picks.h"

#include "characters/player_controller.h"
#include "core/main_manager.h"

namespace controls {
namespace {

engine::GameObject* Side(engine::Ref<engine::GameObject> MainManager::*container) {
  MainManager* mm = MainManager::MM();
  return mm ? (mm->*container).Get() : nullptr;
}

int Count(engine::GameObject* side) { return side ? static_cast<int>(side->ChildCount()) : 0; }

}  // namespace

int SidePicks::Survivors() const { return Count(Side(&MainManager::L_Human)); }
int SidePicks::Zombies() const { return Count(Side(&MainManager::L_Zombie)); }
Player_Controller* SidePicks::RandomSurvivor() const { return RandomOf(Side(&MainManager::L_Human)); }
Player_Controller* SidePicks::RandomZombie() const { return RandomOf(Side(&MainManager::L_Zombie)); }

Player_Controller* SidePicks::RandomOf(engine::GameObject* side) const {
  int n = Count(side);
  // A null side also counts 0, so this guards both the empty range and the dereference below.
  if (n == 0) return nullptr;
  // With three children the index is 0, 1 or 2.
  engine::GameObject* child = side->Child(static_cast<size_t>(random_.Range(0, n)));
  // A child without the controller component gives null, so callers must check the result even
  // when the side is not empty.
  return child ? child->GetComponent<Player_Controller>() : nullptr;
}

}  // namespace controls
