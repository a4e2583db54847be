// The two-slot inventory: pick-ups fill the slots in order, use moves later items up, icons
// come back from the pool, and the match reset empties everything.
#include <gtest/gtest.h>

#include "core/main_manager.h"
#include "world/item_manager.h"
#include "world/item_resources.h"

namespace {

// Drives an ItemManager with two slot objects and judges it by the scene: which slots are active,
// which icon hangs below them and what lies under the hub's GC_Item. Icons travel between the
// slots and that pool, so counting both places tells whether a change reused an icon or created
// one. The resources are registered and one frame is stepped before a test touches the manager.
class Inventory : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterItemResources(world);
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->GC_Item = &world.CreateObject("GC_Item");
    items = &world.CreateObject("ItemManager").AddComponent<ItemManager>();
    for (int s = 0; s < ItemManager::kSlots; ++s) {
      engine::GameObject& slot = world.CreateObject("Slot" + std::to_string(s));
      slot.SetActive(false);
      items->Slot[s] = &slot;
      // The fill sprites are objects of their own, not children of the slots, so a slot's child
      // count is its icon count.
      items->SlotTexture[s] = &world.CreateObject("Fill" + std::to_string(s)).AddComponent<widgets::Sprite>();
    }
    world.Step(engine::World::kHeadlessFrame);  // the manager's first frame
  }
  engine::GameObject& SlotOf(int s) { return *items->Slot[s]; }
  // "-" for a switched-off slot, else the name of its only icon.
  std::string Shows(int s) {
    engine::GameObject& slot = SlotOf(s);
    if (!slot.ActiveSelf()) return "-";
    // An ASSERT cannot be used in a function that returns a value, so an active slot without an
    // icon is recorded here and then shows as "?" instead of reading a missing child.
    EXPECT_EQ(slot.ChildCount(), 1u);
    return slot.ChildCount() ? slot.Child(0)->Name() : "?";
  }
  size_t IconsInExistence() { return hub->GC_Item->ChildCount() + SlotOf(0).ChildCount() + SlotOf(1).ChildCount(); }
  void ExpectAllParked() {
    for (engine::GameObject* icon : hub->GC_Item->Children()) {
      EXPECT_FALSE(icon->ActiveSelf());
      EXPECT_EQ(icon->Position(), (engine::Vec3{500, 0, 500}));
    }
  }

  engine::World world;
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  ItemManager* items = nullptr;
};

TEST_F(Inventory, PickUpsFillTheSlotsInOrderAndAFullInventoryTakesNothing) {
  items->addItem(2);
  items->addItem(3);
  // Both slots are taken by now, so this third item must leave the list at {2, 3}.
  items->addItem(0);
  EXPECT_EQ(items->ItemList, (std::vector<int>{2, 3}));
  EXPECT_EQ(Shows(0), "2");
  EXPECT_EQ(Shows(1), "3");
  engine::GameObject& fire = *SlotOf(1).Child(0);
  EXPECT_EQ(fire.LocalScale(), (engine::Vec3{170, 170, 170}));
  EXPECT_EQ(fire.LocalPosition(), (engine::Vec3{0, -25, -100}));
  EXPECT_EQ(SlotOf(0).Child(0)->LocalPosition(), (engine::Vec3{0, 0, -100}));
  EXPECT_EQ(IconsInExistence(), 2u);
}

TEST_F(Inventory, UsingTheFirstSlotMovesTheSecondItemUpAndIconsAreReusedFromThePool) {
  items->addItem(1);
  items->addItem(3);
  items->useItem(0);
  EXPECT_EQ(items->ItemList, (std::vector<int>{3}));
  EXPECT_EQ(Shows(0), "3");
  EXPECT_EQ(Shows(1), "-");
  // The -25 offset belongs to item 3, not to a slot: it was the same when the icon sat in slot 1.
  EXPECT_EQ(SlotOf(0).Child(0)->LocalPosition(), (engine::Vec3{0, -25, -100}));
  ExpectAllParked();

  // A slot change parks and reuses icons: once the pool holds what a cycle needs at most
  // (an icon per kind and slot), repeating the cycle creates nothing.
  auto cycle = [&] {
    // The cycle starts and ends with {3}, so it can be repeated: {3, 1}, then {1}, then {1, 3},
    // then {3}.
    items->addItem(1);
    EXPECT_EQ(Shows(1), "1");
    items->useItem(0);
    items->addItem(3);
    items->useItem(0);
    EXPECT_EQ(Shows(0), "3");
  };
  cycle();
  size_t icons = IconsInExistence();
  // Two kinds in two slots need at most 2 * 2 = 4 icons.
  EXPECT_LE(icons, 4u);
  for (int round = 0; round < 3; ++round) cycle();
  EXPECT_EQ(IconsInExistence(), icons);
  ExpectAllParked();
}

TEST_F(Inventory, UsingASlotThatHoldsNothingChangesNothing) {
  items->addItem(0);
  // Slot 1 exists but is empty here; -1, 2 and 7 lie outside the two slots.
  for (int slot : {-1, 1, 2, 7}) {
    SCOPED_TRACE(slot);
    items->Use(slot);
    EXPECT_EQ(items->ItemList, (std::vector<int>{0}));
    EXPECT_EQ(Shows(0), "0");
    EXPECT_EQ(Shows(1), "-");
  }
}

TEST_F(Inventory, TheMatchResetEmptiesBothSlotsAndFillsTheCooldowns) {
  items->addItem(2);
  // Two items of one kind need an icon each, so the pool must end up with two.
  items->addItem(2);
  items->SlotTexture[0]->SetFillAmount(0.3f);
  items->SlotTexture[1]->SetFillAmount(0);
  items->ClearItem();
  EXPECT_TRUE(items->ItemList.empty());
  EXPECT_EQ(Shows(0), "-");
  EXPECT_EQ(Shows(1), "-");
  EXPECT_FLOAT_EQ(items->SlotTexture[0]->FillAmount(), 1);
  EXPECT_FLOAT_EQ(items->SlotTexture[1]->FillAmount(), 1);
  EXPECT_EQ(hub->GC_Item->ChildCount(), 2u);
  ExpectAllParked();
}

}  // namespace
