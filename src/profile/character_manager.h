#pragma once
// The lobby character browser. This first cut only follows the selection: the lobby models
// themselves (skins, decorations, badges, rotation) come with the character look.
#include <vector>

#include "platform/engine.h"

class CharacterManager : public engine::Component {
 public:
  // One selection as SelectSlot received it.
  struct Selection {
    int slot = 0;
    bool zombie = false;
    bool tween = false;
    friend bool operator==(const Selection&, const Selection&) = default;
  };

  // Selects a slot of one side: the side's selected-slot field of the profile becomes
  // `slot` (the plain store is not written), and the selection is recorded.
  void SelectSlot(int slot, bool zombie, bool tween);

  // Every selection so far, oldest first.
  const std::vector<Selection>& Selections() const { return selections_; }

 private:
  std::vector<Selection> selections_;
};
