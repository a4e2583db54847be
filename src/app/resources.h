#pragma once
// Registers every resource and scene of the game in a world.
#include "platform/engine.h"

namespace app {
void RegisterScenes(engine::World& world);
}
