#pragma once
// What building a level asks of parts of the game that live elsewhere. Each function names
// its later owner; until that owner exists the call does what it can on its own.
#include "platform/engine.h"

// Which of the camera's sky materials a level of this stage type shows: type 1 always the
// third, every other type the first or the second (drawn from `rng`).
int PickSkyMaterial(int stageType, engine::Random& rng);

// Gives the camera's Sky the material at `materialIndex` of its SkyMatarial list. Owner: the
// side-view camera (CameraControll); a no-op until it carries its sky fields.
void ApplyStageSky(int materialIndex);

// Marks a placed piece's geometry as static and combines it for rendering. Owner: the
// engine's static batching, which it does not offer yet; a no-op until then.
void MarkStageGeometryStatic(engine::GameObject& piece);
