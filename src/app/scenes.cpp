#include "app/resources.h"

namespace app {
void RegisterScenes(engine::World& world) { (void)world; }
}
