/*
 * Passes a level's sky and geometry requests on to the camera and the renderer. Type 1 makes no
 * draw, so the generator advances only for other types.
 */
#include "world/stage_render_setup.h"

#include "core/main_manager.h"
#include "platform/render.h"

int PickSkyMaterial(int stageType, engine::Random& rng) { return stageType == 1 ? 2 : rng.Range(0, 2); }

void ApplyStageSky(int materialIndex) {
  if (CameraView* camera = CurrentCamera()) camera->ShowSky(materialIndex);
}

void MarkStageGeometryStatic(engine::GameObject& levelRoot) { render::BatchStatic(levelRoot); }
