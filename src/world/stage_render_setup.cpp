#include "world/stage_render_setup.h"

#include "controls/camera_controll.h"
#include "core/main_manager.h"
#include "platform/render.h"

int PickSkyMaterial(int stageType, engine::Random& rng) { return stageType == 1 ? 2 : rng.Range(0, 2); }

void ApplyStageSky(int materialIndex) {
  CameraControll* camera = MainManager::Get(&MainManager::Camera);
  if (!camera || !camera->Sky || materialIndex < 0 || static_cast<size_t>(materialIndex) >= camera->SkyMatarial.size()) return;
  camera->Sky->material = camera->SkyMatarial[static_cast<size_t>(materialIndex)];
}

void MarkStageGeometryStatic(engine::GameObject& levelRoot) { render::BatchStatic(levelRoot); }
