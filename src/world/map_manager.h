#pragma once
// The stage root and the stage builder.
#include "platform/engine.h"

class MapManager : public engine::Component {
 public:
};
