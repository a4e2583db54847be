#pragma once
// The local player's controls.
#include "platform/engine.h"

class ControllManager : public engine::Component {
 public:
};
