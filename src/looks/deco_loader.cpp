/*
 * Swaps the decorations on a skin. DecoLoad clears the old ones unless told otherwise, reads the
 * new one's descriptor from its prefab to choose an attach point, and only then creates it there
 * and applies its pose. A failed lookup therefore leaves nothing half placed.
 */
#include "looks/deco_loader.h"

#include "looks/look_layer.h"
#include "looks/look_resources.h"

engine::GameObject* DecoLoader::AttachPoint(DecoType type) const {
  switch (type) {
    case DecoType::Head:
      return Head.Get();
    case DecoType::Spine:
      return Spine.Get();
    case DecoType::Hip:
      return Hip.Get();
    case DecoType::LHand:
      return LeftHand.Get();
    case DecoType::RHand:
      return RightHand.Get();
  }
  return nullptr;
}

void DecoLoader::AllDestoryDeco() {
  for (engine::GameObject* point : {Head.Get(), Spine.Get(), Hip.Get(), LeftHand.Get(), RightHand.Get()}) {
    if (!point) continue;
    // Detached at once so that the decoration placed next is the attach point's only child.
    for (engine::GameObject* child : point->Children()) {
      child->SetParent(nullptr, false);
      engine::Destroy(child);
    }
  }
}

void DecoLoader::DecoLoad(int skin, bool femaleHair, bool sec, bool UI) {
  // Clearing comes before the number is checked, so decoration 0 without femaleHair simply strips
  // the skin.
  if (!sec) AllDestoryDeco();
  if (skin < 0 || (skin == 0 && !femaleHair)) return;
  std::string path = DecoPath(skin);
  const engine::Prefab* prefab = world().LoadPrefab(path);
  if (!prefab) {
    engine::LogError("character look: no decoration \"", path, "\"");
    return;
  }
  // The attach point is named by the decoration's descriptor, read without placing it.
  const Deco* descriptor = prefab->Read().GetComponent<Deco>();
  // A prefab without a descriptor and a skin without the attach point both end in null and share
  // the error below.
  engine::GameObject* point = descriptor ? AttachPoint(descriptor->Type) : nullptr;
  if (!point) {
    engine::LogError("character look: \"", path, "\" has no attach point on this skin");
    return;
  }
  engine::GameObject* deco = world().Instantiate(*prefab, point);
  if (UI) MoveToInterfaceLayer(*deco);
  const Deco* pose = deco->GetComponent<Deco>();
  if (!pose) return;
  // The pose is local, so it must be set after the decoration has its parent.
  deco->SetLocalPosition(pose->Pos);
  deco->SetLocalRotation(engine::Quat::Euler(pose->Rote));
  deco->SetLocalScale(pose->Scale);
}
