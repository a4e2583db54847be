#pragma once
// The two-slot item inventory of the local player: the kinds held, in slot order, and one
// pooled icon per held item under its slot widget. Local only; never sent over the network.
#include <array>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

class ItemManager : public engine::Component {
 public:
  static constexpr int kSlots = 2;

  std::vector<int> ItemList;  // kinds held, in slot order; at most kSlots entries
  // The slot widgets of the game screen; a shown icon is the slot's only child.
  std::array<engine::Ref<engine::GameObject>, kSlots> Slot;
  // The slots' cooldown fills (driven by the item use); full again after ClearItem.
  std::array<engine::Ref<widgets::Sprite>, kSlots> SlotTexture;

  void Start() override;

  // Holds a picked item of kind i in the next free slot; a full inventory takes nothing.
  void addItem(int i);
  // The item use's entry point: uses slot i.
  void useItem(int i);
  // Takes the item out of slot s; later items move up a slot. An empty slot does nothing.
  void Use(int slot);
  // Shows the icon of kind `item` in slot s, taken from the pool GC_Item when one is parked.
  void InsItem(int item, int slot);
  // Makes both slots show what ItemList holds; a slot without an item is switched off.
  void RefreshItem();
  // Parks an icon under GC_Item, far out of sight, switched off.
  void DeleteItem(engine::GameObject& icon);
  // Empties the inventory and fills both cooldowns (the match reset).
  void ClearItem();

 private:
  engine::GameObject* SlotWidget(int slot) const;
  void ParkIcon(int slot);
};
