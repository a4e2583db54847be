#include "core/main_manager.h"

MainManager* MainManager::MM() {
  engine::World* w = engine::World::CurrentOrNull();
  return w ? w->GetSingleton<MainManager>() : nullptr;
}

// Published before any other object of the scene runs its first frame.
void MainManager::Awake() { world().SetSingleton(this); }

RoundState* CurrentRound() { return MainManager::Offered<RoundState>(&MainManager::Game); }
LocalControls* CurrentControls() { return MainManager::Offered<LocalControls>(&MainManager::Controll); }
CameraView* CurrentCamera() { return MainManager::Offered<CameraView>(&MainManager::Camera); }
