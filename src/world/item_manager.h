#pragma once
// The two-slot item inventory.
#include "platform/engine.h"

class ItemManager : public engine::Component {
 public:
};
