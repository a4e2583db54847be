/*
 * Keeps the icons under the slot widgets in step with ItemList. The list decides what is held;
 * icons only move between the pool and the slots. Adding an item fills one slot, while using or
 * clearing rebuilds every slot from the list.
 */
#include "world/item_manager.h"

#include <string>

#include "core/main_manager.h"
#include "world/effect_pool.h"
#include "world/item_resources.h"

namespace {

constexpr engine::Vec3 kParkedIconPosition{500, 0, 500};

engine::GameObject* IconPool() { return MainManager::Get(&MainManager::GC_Item); }

}  // namespace

void ItemManager::Start() { ItemList.clear(); }

void ItemManager::addItem(int i) {
  // InsItem runs before the push, so the current size is the index of the first free slot: with
  // one item held, the new one goes to slot 1.
  if (ItemList.size() >= kSlots) return;
  InsItem(i, static_cast<int>(ItemList.size()));
  ItemList.push_back(i);
}

void ItemManager::useItem(int i) { Use(i); }

void ItemManager::Use(int slot) {
  if (slot < 0 || slot >= static_cast<int>(ItemList.size())) return;
  ItemList.erase(ItemList.begin() + slot);
  // The list has already closed the gap, so RefreshItem redraws the later items one slot lower.
  ParkIcon(slot);
  RefreshItem();
}

void ItemManager::InsItem(int item, int slot) {
  engine::GameObject* widget = SlotWidget(slot);
  if (!widget) return;
  widget->SetActive(true);
  // ParkIcon looks only at the first child, so the old icon has to leave before the new one is
  // hung here.
  ParkIcon(slot);
  engine::GameObject* icon = TakeNamedFromPool(IconPool(), *widget, kItemIconPrefix, item, PoolPick::First);
  if (!icon) return;
  icon->SetName(std::to_string(item));
  icon->SetLocalScale({kItemIconScale, kItemIconScale, kItemIconScale});
  icon->SetLocalPosition(item == 3 ? engine::Vec3{0, -25, -100} : engine::Vec3{0, 0, -100});
  // Drawn over the slot's button and its cooldown shade.
  if (auto* button = widget->GetComponent<widgets::Widget>())
    for (widgets::Sprite* picture : icon->GetComponentsInChildren<widgets::Sprite>())
      picture->SetDepth(button->Depth() + 2);
}

void ItemManager::RefreshItem() {
  for (int s = 0; s < kSlots; ++s) {
    if (s < static_cast<int>(ItemList.size())) {
      InsItem(ItemList[s], s);
    } else {
      ParkIcon(s);
      if (engine::GameObject* widget = SlotWidget(s)) widget->SetActive(false);
    }
  }
}

void ItemManager::DeleteItem(engine::GameObject& icon) {
  engine::GameObject* pool = IconPool();
  if (pool) icon.SetParent(pool);
  // Set after the parent change, so the parked position is applied under the pool.
  icon.SetPosition(kParkedIconPosition);
  icon.SetActive(false);
}

void ItemManager::ClearItem() {
  for (auto& fill : SlotTexture)
    if (fill) fill->SetFillAmount(1);
  ItemList.clear();
  RefreshItem();
}

engine::GameObject* ItemManager::SlotWidget(int slot) const {
  return slot >= 0 && slot < kSlots ? Slot[slot].Get() : nullptr;
}

void ItemManager::ParkIcon(int slot) {
  engine::GameObject* widget = SlotWidget(slot);
  if (widget && widget->ChildCount() > 0) DeleteItem(*widget->Child(0));
}
