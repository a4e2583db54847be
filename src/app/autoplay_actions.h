#pragma once
// The survivor's part of unattended play. It wants a fire bottle and a heal: it walks its
// avatar to such a floor item on its own floor and taps the item where it shows on the screen
// (the game's tap ray does the rest), runs from a zombie on its floor and throws the fire ahead
// with its slot button in the play phase, and heals with the other slot once the fire is thrown.
// It uses a player's inputs only: the stick, a finger on the screen and the slot buttons
// through the widgets' hit test. What it sees come of each act is logged ("autoplay: ...").
#include <cstddef>

#include "platform/engine.h"

class Player_Controller;

class AutoplayActions {
 public:
  static constexpr float kTapReach = 0.6f;    // along x and in depth: the item is within reach
  static constexpr float kFloorSpan = 1.5f;   // height difference that is still the same floor
  static constexpr float kChaseRange = 6;     // a zombie this near on the floor is run from
  static constexpr float kFacing = 0.9f;      // forward along x, of a unit: the avatar has turned
  static constexpr int kTapsPerItem = 3;  // an item that three taps did not bring is given up

  // One look at the local survivor and at most one act; true while it holds the stick itself.
  bool Act(engine::World& world, Player_Controller& pc);

 private:
  struct Pick {
    engine::Ref<engine::GameObject> item;
    int kind = -1;
    size_t heldBefore = 0;
    int taps = 0;
  };

  void SeeOutcomes(Player_Controller& pc);
  bool ThrowFire(engine::World& world, Player_Controller& pc);
  bool Heal(engine::World& world, Player_Controller& pc);
  bool FetchItem(engine::World& world, Player_Controller& pc);
  void TapItem(engine::World& world, engine::GameObject& item);
  // Presses the slot button that holds the kind; false when none does or the press failed.
  bool UseSlotOf(engine::World& world, int kind);
  // The nearest living zombie on the avatar's floor.
  static engine::GameObject* ZombieOnFloor(const Player_Controller& pc);

  engine::Ref<engine::GameObject> avatar_;
  Pick pick_;
  engine::Ref<engine::GameObject> ignored_;  // the last item that would not come
  bool thrown_ = false;                      // a fire bottle has left the hand
  bool healing_ = false;
  int hpBeforeHeal_ = 0;
};
