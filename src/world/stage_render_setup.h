#pragma once
// What building a level asks of the camera and the renderer: the sky and the static geometry.
#include "platform/engine.h"

// Which of the camera's sky materials a level of this stage type shows: type 1 always the
// third, every other type the first or the second (drawn from `rng`).
int PickSkyMaterial(int stageType, engine::Random& rng);

// Gives the camera's Sky the material at `materialIndex` of its SkyMatarial list; without a
// camera, a sky or that many materials the sky stays as it is.
void ApplyStageSky(int materialIndex);

// Combines the drawn boxes of a built level (every piece under `levelRoot`) into a few
// meshes, once the level is placed.
void MarkStageGeometryStatic(engine::GameObject& levelRoot);
