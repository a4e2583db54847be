// The local actions: taps on floor items (slop, reach, a full inventory), the item slots
// with their cooldown and guards, and the emoticon panel with its send limit.
#include <gtest/gtest.h>

#include "controls_world.h"
#include "core/avatar_motion.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "world/item.h"
#include "world/item_manager.h"
#include "world/item_resources.h"

namespace {

using engine::Vec3;

// Exercises what the local player does by touch and by item slot, against a real camera, floor
// items and inventory. ScreenOf turns an item's place into the pixel to touch, and Tap plays a
// touch over several frames, so that the controls see the press and the release separately. The
// item and emoticon tests call the controls directly and look at the cooldown, the inventory and
// the panel.
class Actions : public TapWorld {
 protected:
  engine::Vec2 ScreenOf(Vec3 at) {
    Vec3 s = camera->cam->WorldToScreenPoint(at);
    return {s.x, s.y};
  }
  // A touch that goes down at one point and comes up at another, a frame apart.
  void Tap(engine::Vec2 down, engine::Vec2 up) {
    input::Current().Press(0, down);
    Steps(1);
    input::Current().Release(0, up);
    Steps(2);
  }
};

TEST_F(Actions, ATapPicksUpAnItemWithinReachAndSlop) {
  // Read from the controls, so the cases stay on either side of the limit if the setting changes.
  // It must exceed 1 to keep slop - 0.5 a real movement.
  const float slop = controll->pickRange;
  ASSERT_GT(slop, 1);
  const struct {
    const char* what;
    Vec3 item;
    float drift;  // pixels between the touch's start and end
    int held;     // items held before
    bool picked;
  } cases[] = {
      {"a tap on an item at hand", {0.5f, 0.8f, 0}, 0, 0, true},
      {"a finger that moved just under the slop", {0.5f, 0.8f, 0}, slop - 0.5f, 0, true},
      {"a finger that moved the slop", {0.5f, 0.8f, 0}, slop, 0, false},
      {"an item out of reach", {4, 0.8f, 0}, 0, 0, false},
      {"a full inventory", {0.5f, 0.8f, 0}, 0, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fills the inventory with `held` items of kind 0; two of them are already a full inventory.
    items->ItemList.assign(static_cast<size_t>(c.held), 0);
    // Picking up destroys the floor item, and the Ref then turns false, which is how the case is
    // judged below.
    engine::Ref<engine::GameObject> item = &FloorItem(3, c.item);
    Steps(1);
    engine::Vec2 at = ScreenOf(c.item);
    // The drift is along x alone, so it is the whole distance between press and release. Exactly
    // the slop is already too far.
    Tap(at, {at.x + c.drift, at.y});
    EXPECT_EQ(!item, c.picked);
    EXPECT_EQ(items->ItemList.size(), static_cast<size_t>(c.held) + (c.picked ? 1 : 0));
    if (c.picked) {
      // A new item goes to the end of the list, behind those already held.
      EXPECT_EQ(items->ItemList.back(), 3);
    }
    // An item that was not picked up must go, or the next case would have two items at the same
    // spot.
    if (item) engine::Destroy(item.Get());
    Steps(1);
  }
  engine::Vec2 empty = ScreenOf({-3, 5, 0});
  // The last case left a full inventory, which alone would refuse a pick-up; emptied, it leaves
  // the missed tap as the sole reason.
  items->ItemList.clear();
  Tap(empty, empty);
  EXPECT_TRUE(items->ItemList.empty()) << "a tap on nothing";
}

TEST_F(Actions, OnlyTheLastTouchCounts) {
  engine::Ref<engine::GameObject> item = &FloorItem(0, {0.5f, 0.8f, 0});
  Steps(1);
  engine::Vec2 at = ScreenOf({0.5f, 0.8f, 0});
  input::Current().Press(0, at);
  // The second finger goes down later and stays down, so it is the last touch while the first one
  // makes what would otherwise be a valid tap on an item at hand.
  input::Current().Press(1, {100, 100});
  Steps(1);
  input::Current().Release(0, at);  // the first finger's tap: not the last touch
  input::Current().MoveTo(1, {100, 100});
  Steps(2);
  EXPECT_TRUE(item);
}

TEST_F(Actions, ItemUseStartsTheCooldownAndRefusesWhatItMust) {
  const struct {
    const char* what;
    bool alive;
    AvatarMotion motion;
    float cooldown;
    bool restart;
    std::vector<int> held;
    int slot;
    bool cooldownStarts;
    size_t heldAfter;
  } cases[] = {
      {"a smoke bottle in slot 0", true, AvatarMotion::none, 0, false, {2}, 0, true, 0},
      {"an empty slot still starts the cooldown", true, AvatarMotion::none, 0, false, {2}, 1, true, 1},
      {"during the cooldown", true, AvatarMotion::none, 1, false, {2}, 0, false, 1},
      {"on a ladder", true, AvatarMotion::Ladder, 0, false, {2}, 0, false, 1},
      {"a dead avatar", false, AvatarMotion::none, 0, false, {2}, 0, false, 1},
      {"the round is over", true, AvatarMotion::none, 0, true, {2}, 0, false, 1},
      {"an unknown kind", true, AvatarMotion::none, 0, false, {7}, 0, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All the state that ItemUse checks is set again for every row, because the rows share one
    // world and a used item or a started cooldown would carry over.
    pc->Alive = c.alive;
    pc->motionType = c.motion;
    controll->reItemtime = c.cooldown;
    game->_restart = c.restart;
    items->ItemList = c.held;
    controll->ItemUse(c.slot);
    // An exact comparison works because no time step runs after ItemUse, so a started cooldown
    // still stands at its full 3 s. The refused row with a cooldown of 1 keeps its 1.
    EXPECT_EQ(controll->reItemtime == 3.0f, c.cooldownStarts);
    // An empty slot and an unknown kind both start the cooldown but use up nothing, so one item
    // remains in each.
    EXPECT_EQ(items->ItemList.size(), c.heldAfter);
  }
}

TEST_F(Actions, TheEmoticonPanelOpensAtMostEvery8SecondsFor5) {
  controll->Emoticon = &world.CreateObject("Emoticon");
  controll->Emoticon->SetActive(false);
  controll->EmoticonOpen();
  EXPECT_TRUE(controll->Emoticon->ActiveSelf());
  // The panel has closed by itself at 5.1 s, yet the next opening has to wait: 5.1 s is refused
  // and 5.1 + 3 = 8.1 s is allowed.
  RunSeconds(5.1);
  EXPECT_FALSE(controll->Emoticon->ActiveSelf());
  controll->EmoticonOpen();
  EXPECT_FALSE(controll->Emoticon->ActiveSelf()) << "8 s have not passed";
  RunSeconds(3);
  controll->EmoticonOpen();
  EXPECT_TRUE(controll->Emoticon->ActiveSelf());
}

}  // namespace
