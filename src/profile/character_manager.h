#pragma once
// The lobby character browser: one survivor model and one zombie model, each showing the
// selected slot's skin, decorations and (zombies) grade badge, browsed with arrow buttons.
//
// The selected slots are plain settings, written only by the arrow handlers:
// "SelectHumanSlot" and "SelectZombieSlot" (int, default 1).
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/widgets.h"

class DecoLoader;
class SkinLoader;

class CharacterManager : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<SkinLoader> LobyHuman;            // the lobby survivor model
  engine::Ref<widgets::Tween> LobyHumanTween;   // its turn animation
  engine::Ref<SkinLoader> LobyZombie;           // the lobby zombie model
  engine::Ref<widgets::Tween> LobyZombieTween;  // its turn animation
  engine::Ref<animation::Rig> avatar;           // the rig of skins that bring none

  // The arrow buttons ("LobyHuman_Left" and so on by name): the previous or next slot of the
  // side, wrapping from the first to the last and back; saves it as the side's selected slot,
  // rebuilds the side's model and shows "<slot> / <max>" on the side's slot label.
  void LobyHuman_Left();
  void LobyHuman_Right();
  void LobyZombie_Left();
  void LobyZombie_Right();

  // Selects a slot of one side without saving it: the profile's selected-slot field becomes
  // `slot`, the slot label shows it, and the side's lobby model is rebuilt. Returns the new
  // skin's DecoLoader (null while the lobby model or the profile is absent, or the skin is
  // missing).
  DecoLoader* SelectSlot(int slot, bool zombie, bool tween);

  // Builds skin `skin` of the side on `loader` with the decorations of `slot`, gives the
  // animator the skin's rig (else `avatar`), adds the zombie grade badge of the slot to the
  // lobby zombie, and replays the side's turn animation after 1.0 s (`tween`) or 2.2 s.
  DecoLoader* setSkin(SkinLoader* loader, int skin, bool zombie, int slot, bool tween, bool ui);

  const engine::MethodTable& Methods() const override;

 private:
  void StepSlot(bool zombie, int step);
  void ShowSlot(bool zombie, int slot, int max) const;
  void AddGradeBadge(int grade) const;
  void ReplayTurn(bool zombie, bool tween) const;
};
