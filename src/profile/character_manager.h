#pragma once
// The lobby character browser.
#include "platform/engine.h"

class CharacterManager : public engine::Component {
 public:
};
