#pragma once
// The floor items' own parts: every floor item carries its kind; heals are marked.
#include "platform/engine.h"

// Item kinds: 0 heal, 1 strong heal, 2 smoke bottle, 3 fire bottle.
inline constexpr int kItemKindCount = 4;

class Item : public engine::Component {
 public:
  int ItemType = 0;  // the kind, set in the resource
};

class Item_Heal : public engine::Component {};
