#pragma once
// The survivor's part of unattended play. It wants a fire bottle and a heal: it walks its
// avatar to such a floor item on its floor (up or down a ladder when only another floor has
// one) and taps the item where it shows on the screen (the game's tap ray does the rest). In
// the play phase, holding fire, it goes to the zombies' floor, walks up to the nearest zombie,
// runs from it and throws the fire ahead with its slot button; hurt, it heals with a slot.
// It uses a player's inputs only: the stick, a finger on the screen and the slot buttons
// through the widgets' hit test. What it sees come of each act is logged ("autoplay: ...").
// An avatar that goes nowhere while steered (a wall, a ladder's end) is left to the walk a while.
#include <cstddef>

#include "platform/engine.h"

class Player_Controller;

class AutoplayActions {
 public:
  static constexpr float kTapReach = 0.6f;    // along x and in depth: the item is within reach
  static constexpr float kFloorSpan = 1.5f;   // height difference that is still the same floor
  static constexpr float kStorey = 3;         // floors are stacked this far apart
  static constexpr float kItemLift = 0.5f;    // floor items lie this far above their floor
  static constexpr float kFloorWeight = 100;  // of a unit of height against one along the stage
  // A zombie this near on the floor is run from; a farther one is walked up to, to give chase.
  static constexpr float kRunFrom = 3.5f;
  static constexpr float kFacing = 0.9f;     // forward along x, of a unit: the avatar has turned
  static constexpr int kTapsPerItem = 3;     // an item that three taps did not bring is given up
  static constexpr float kStuckMove = 0.1f;  // less than this in kStuckSeconds: stuck
  static constexpr double kStuckSeconds = 2;
  static constexpr double kLadderSeconds = 4;  // a ladder is climbed in less than 2 s
  static constexpr double kRestSeconds = 5;    // then the walk has the stick this long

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
  // Walks to the nearest ladder to the floor above or below and climbs it.
  bool Climb(Player_Controller& pc, bool up);
  void TapItem(engine::World& world, engine::GameObject& item);
  // Presses the slot button that holds the kind; false when none does or the press failed.
  bool UseSlotOf(engine::World& world, int kind);
  // The nearest living zombie, on the avatar's floor when there is one there.
  static engine::GameObject* NearestZombie(const Player_Controller& pc);

  engine::Ref<engine::GameObject> avatar_;
  Pick pick_;
  engine::Ref<engine::GameObject> ignored_;  // the last item that would not come
  engine::Ref<engine::GameObject> way_;      // the opening whose ladder is being climbed
  bool healing_ = false;
  bool healUnreported_ = false;  // its counter is over, a strong heal's regeneration may not be
  int hpBeforeHeal_ = 0;
  engine::Vec3 stuckAt_;
  double stuckSince_ = 0;
  double ladderSince_ = 0;
  double restUntil_ = 0;
};
