#include "profile/character_manager.h"

#include "core/main_manager.h"
#include "profile/info_manager.h"

void CharacterManager::SelectSlot(int slot, bool zombie, bool tween) {
  if (MainManager* hub = MainManager::MM(); hub && hub->Info) {
    if (zombie)
      hub->Info->CurruntZombieSkinSlot = slot;
    else
      hub->Info->CurruntHumanSkinSlot = slot;
  }
  selections_.push_back({slot, zombie, tween});
}
