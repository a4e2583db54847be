/*
 * Drives the lobby's survivor and zombie models from the slot numbers kept in the profile's
 * InfoManager. The arrow handlers go through StepSlot, which wraps and saves the slot, while
 * SelectSlot takes a slot as given and does not save it. Both update the label through ShowSlot
 * and rebuild the model through setSkin, which loads the skin, then its decorations, then the
 * zombie badge, and finally restarts the turn animation.
 */
#include "profile/character_manager.h"

#include "core/main_manager.h"
#include "looks/deco_loader.h"
#include "looks/look_layer.h"
#include "looks/look_resources.h"
#include "looks/skin_loader.h"
#include "platform/prefs.h"
#include "profile/info_manager.h"
#include "ui/ui_manager.h"

namespace {

InfoManager* Profile() { return MainManager::Get(&MainManager::Info); }

constexpr const char* SlotKey(bool zombie) { return zombie ? "SelectZombieSlot" : "SelectHumanSlot"; }

}  // namespace

const engine::MethodTable& CharacterManager::Methods() const {
  // Binds the handlers to the names by which scene buttons call them, so a renamed handler needs
  // its string kept in step with the buttons.
  static const engine::MethodTable table = engine::MethodTable::Of<CharacterManager>()
                                               .Add("LobyHuman_Left", &CharacterManager::LobyHuman_Left)
                                               .Add("LobyHuman_Right", &CharacterManager::LobyHuman_Right)
                                               .Add("LobyZombie_Left", &CharacterManager::LobyZombie_Left)
                                               .Add("LobyZombie_Right", &CharacterManager::LobyZombie_Right);
  return table;
}

void CharacterManager::LobyHuman_Left() { StepSlot(false, -1); }
void CharacterManager::LobyHuman_Right() { StepSlot(false, +1); }
void CharacterManager::LobyZombie_Left() { StepSlot(true, -1); }
void CharacterManager::LobyZombie_Right() { StepSlot(true, +1); }

void CharacterManager::StepSlot(bool zombie, int step) {
  InfoManager* info = Profile();
  if (!info) return;
  // A reference, so that assigning to it below updates the profile's own field for the chosen
  // side.
  int& current = zombie ? info->CurruntZombieSkinSlot : info->CurruntHumanSkinSlot;
  int max = zombie ? info->MaxZombieSkinSlot : info->MaxHumanSkinSlot;
  int slot = current + step;
  // Slots count from 1. With a maximum of 5, left from 1 gives 0 and wraps to 5, and right from 5
  // gives 6 and wraps to 1.
  if (slot <= 0) slot = max;
  if (slot > max) slot = 1;
  current = slot;
  if (auto* store = world().GetService<prefs::Store>()) store->SetInt(SlotKey(zombie), slot);
  setSkin(zombie ? LobyZombie.Get() : LobyHuman.Get(), info->getSlotChar(slot, zombie), zombie, slot, true, true);
  ShowSlot(zombie, slot, max);
}

DecoLoader* CharacterManager::SelectSlot(int slot, bool zombie, bool tween) {
  InfoManager* info = Profile();
  if (!info) return nullptr;
  (zombie ? info->CurruntZombieSkinSlot : info->CurruntHumanSkinSlot) = slot;
  // The label is updated before the model is built, so it shows the slot even when setSkin returns
  // null.
  ShowSlot(zombie, slot, zombie ? info->MaxZombieSkinSlot : info->MaxHumanSkinSlot);
  return setSkin(zombie ? LobyZombie.Get() : LobyHuman.Get(), info->getSlotChar(slot, zombie), zombie, slot, tween,
                 true);
}

DecoLoader* CharacterManager::setSkin(SkinLoader* loader, int skin, bool zombie, int slot, bool tween, bool ui) {
  InfoManager* info = Profile();
  if (!loader || !info) return nullptr;  // no lobby model (headless, tests)
  DecoLoader* d = loader->SkinLoad(skin, zombie, ui);
  // Runs for a missing skin too, so the animator then gets the default avatar.
  if (loader->ani) loader->ani->rig = d && d->avatar ? d->avatar : avatar;
  if (d) {
    // Decorations go on the loader just returned, so the skin must be loaded first. The two calls
    // fill the slot's first and second decoration.
    d->DecoLoad(info->getSlotDeco(slot, zombie), d->FemaleNeedHead, false, ui);
    d->DecoLoad(info->getSlotDecoB(slot, zombie), false, true, ui);
  }
  if (zombie) AddGradeBadge(info->getSlotGrade(slot, true));
  ReplayTurn(zombie, tween);
  return d;
}

void CharacterManager::ShowSlot(bool zombie, int slot, int max) const {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui) return;
  widgets::Label* label = zombie ? ui->Char_ZombieSlot.Get() : ui->Char_HumanSlot.Get();
  if (label) label->SetText(std::to_string(slot) + " / " + std::to_string(max));
}

void CharacterManager::AddGradeBadge(int grade) const {
  // The badge is parented to the model's current Skin object, so it has to be added after
  // SkinLoad.
  engine::GameObject* root = LobyZombie ? LobyZombie->Skin.Get() : nullptr;
  if (!root) return;
  std::string path = ZombieGradePath(grade);
  const engine::Prefab* prefab = world().LoadPrefab(path);
  if (!prefab) {
    engine::LogError("character look: no grade badge \"", path, "\"");
    return;
  }
  MoveToInterfaceLayer(*world().Instantiate(*prefab, root));
}

void CharacterManager::ReplayTurn(bool zombie, bool tween) const {
  widgets::Tween* turn = zombie ? LobyZombieTween.Get() : LobyHumanTween.Get();
  if (!turn) return;
  // Rewinds to the start before setting the delay, so the model waits in its opening pose rather
  // than where the last turn stopped.
  turn->SetFactor(0);
  turn->delay = tween ? 1.0f : 2.2f;
  turn->Play(true);
}
