#pragma once
// The match manager: the round state machine, joining, sides and bots.
#include "platform/engine.h"

class GameManager : public engine::Component {
 public:
};
