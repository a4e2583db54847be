/*
 * Swaps the model under a character holder: the animator's rig is reset, the old children are
 * detached and destroyed, and then the prefab of the wanted skin is instantiated, so a failed load
 * leaves the root empty.
 */
#include "looks/skin_loader.h"

#include "core/static_manager.h"
#include "looks/deco_loader.h"
#include "looks/look_layer.h"
#include "looks/look_resources.h"

DecoLoader* SkinLoader::SkinLoad(int skin, bool zombie, bool UI) {
  if (ani) ani->rig.Reset();
  engine::GameObject* root = Skin.Get();
  if (!root) {
    engine::LogError("character look: the model holder \"", gameObject().Name(), "\" has no Skin root");
    return nullptr;
  }
  // Detached at once so that the new skin is the root's only child from here on.
  for (engine::GameObject* child : root->Children()) {
    child->SetParent(nullptr, false);
    engine::Destroy(child);
  }
  int count = zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
  // With a count of 5, skin 5 stays 5 and skin 6 becomes 1.
  int number = skin > count ? 1 : skin;
  std::string path = SkinPath(number, zombie);
  const engine::Prefab* prefab = world().LoadPrefab(path);
  if (!prefab) {
    engine::LogError("character look: no skin \"", path, "\"");
    return nullptr;
  }
  engine::GameObject* model = world().Instantiate(*prefab, root);
  if (UI) MoveToInterfaceLayer(*model);
  return model->GetComponent<DecoLoader>();
}
