#pragma once
// One manager bound on the hub: the component itself for the areas above its own, and the
// narrow interfaces it offers to the areas below, which cannot see its class. The interfaces
// are taken from the manager where it is bound (the scene builder, a test), so binding stays
// one assignment and nothing else needs registering.
//   hub.Game = &gameManager;                      // where GameManager is known
//   RoundState* round = hub.Game.Offered<RoundState>();  // anywhere
#include <tuple>

#include "platform/engine.h"

template <class Manager, class... Offers>
class HubSlot {
 public:
  HubSlot() = default;
  HubSlot& operator=(Manager* manager) {
    manager_ = manager;
    offers_ = std::tuple<Offers*...>{static_cast<Offers*>(manager)...};
    return *this;
  }
  HubSlot& operator=(Manager& manager) { return *this = &manager; }
  HubSlot& operator=(const engine::Ref<Manager>& manager) { return *this = manager.Get(); }
  HubSlot& operator=(std::nullptr_t) {
    manager_.Reset();
    offers_ = {};
    return *this;
  }

  Manager* Get() const { return manager_.Get(); }
  Manager* operator->() const { return Get(); }
  Manager& operator*() const { return *Get(); }
  explicit operator bool() const { return static_cast<bool>(manager_); }
  operator engine::Ref<Manager>() const { return manager_; }

  // One of the offered interfaces; null once the manager is gone or while none is bound.
  template <class Offer>
  Offer* Offered() const {
    return manager_ ? std::get<Offer*>(offers_) : nullptr;
  }

 private:
  engine::Ref<Manager> manager_;
  std::tuple<Offers*...> offers_{};
};
