#pragma once
// The player profile.
#include "platform/engine.h"

class InfoManager : public engine::Component {
 public:
};
