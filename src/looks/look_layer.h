#pragma once
// Models shown through the interface (the lobby's character models) live on their own layer.
#include "platform/engine.h"

inline constexpr int kInterfaceModelLayer = 5;

// Moves a created model and its direct children to the interface layer; deeper descendants
// keep their layers.
void MoveToInterfaceLayer(engine::GameObject& model);
