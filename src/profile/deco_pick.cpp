/*
 * Shows bought decorations enlarged on a pop-up, then passes them to the lobby model and animates
 * them into place. setDeco and setDeco2 create the pieces and schedule the hand-over by method
 * name; HandOver reparents a piece and adds UIDecoPos, whose routine moves it and destroys it. The
 * first piece's hand-over also schedules the end of the pop-up, so setDeco2 is meant to follow
 * setDeco.
 */
#include "profile/deco_pick.h"

#include <cmath>

#include "looks/deco_loader.h"
#include "looks/look_layer.h"
#include "looks/look_resources.h"

namespace {

// One angle towards another the short way round, by at most maxStep degrees.
float MoveTowardsAngle(float from, float to, float maxStep) {
  // remainder gives a gap from -180 to 180. From 350 to 10 it is 20, not -340, so a step of 5
  // leads to 355.
  float gap = std::remainder(to - from, 360.0f);
  if (std::fabs(gap) <= maxStep) return from + gap;
  return from + std::copysign(maxStep, gap);
}

engine::Vec3 MoveTowardsAngles(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  return {MoveTowardsAngle(from.x, to.x, maxStep), MoveTowardsAngle(from.y, to.y, maxStep),
          MoveTowardsAngle(from.z, to.z, maxStep)};
}

}  // namespace

const engine::MethodTable& DecoPick::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<DecoPick>()
                                               .Add("setting", &DecoPick::setting)
                                               .Add("setting2", &DecoPick::setting2)
                                               .Add("Des", &DecoPick::Des);
  return table;
}

engine::GameObject* DecoPick::Show(int decos, engine::Vec3 position) {
  const engine::Prefab* prefab = world().LoadPrefab(DecoPath(decos));
  if (!prefab) {
    engine::LogError("decoration reveal: no decoration \"", DecoPath(decos), "\"");
    return nullptr;
  }
  engine::GameObject* shown = world().Instantiate(*prefab, &gameObject());
  MoveToInterfaceLayer(*shown);
  Deco* pose = shown->GetComponent<Deco>();
  // Enlarges the piece's own pose scale, or a scale of one when it has no Deco: 1.5 becomes 525.
  shown->SetLocalScale((pose ? pose->Scale : engine::Vec3::One()) * kShownScale);
  shown->SetLocalPosition(position);
  shown->SetLocalRotation(engine::Quat::Euler(0, 180, 0));
  return shown;
}

void DecoPick::setDeco(int decos, DecoLoader* skin2) {
  skin = skin2;
  go = Show(decos, {0, 0, -250});
  deco = go ? go->GetComponent<Deco>() : nullptr;
  // Scheduled even when the decoration is missing, because setting is also what starts the
  // countdown to Des.
  Invoke("setting", kHandOverSeconds);
}

void DecoPick::setDeco2(int decos, DecoLoader* skin2) {
  skin = skin2;
  go2 = Show(decos, {0, -100, -250});
  deco2 = go2 ? go2->GetComponent<Deco>() : nullptr;
  if (go) go->SetLocalPosition({0, 100, -250});
  Invoke("setting2", kHandOverSeconds);
}

void DecoPick::HandOver(engine::GameObject* shown, Deco* pose) {
  if (!shown) return;
  engine::GameObject* point = skin && pose ? skin->AttachPoint(pose->Type) : nullptr;
  // Reparenting takes the piece off the pop-up, so it can finish its flight after Des, which runs
  // 1.4 seconds after setDeco.
  if (point) shown->SetParent(point, true);
  shown->AddComponent<UIDecoPos>();
}

void DecoPick::setting() {
  HandOver(go.Get(), deco.Get());
  Invoke("Des", kLifeSeconds);
}

void DecoPick::setting2() { HandOver(go2.Get(), deco2.Get()); }

void DecoPick::Des() { engine::Destroy(&gameObject()); }

void UIDecoPos::Start() {
  deco = gameObject().GetComponent<Deco>();
  StartRoutine(DecoPosRoutine());
}

engine::Routine UIDecoPos::DecoPosRoutine() {
  co_await engine::WaitSeconds(kPauseSeconds);
  // Per second of physics time this amounts to 2 units of movement, 3 of scale and 200 degrees of
  // turn.
  const float step = 2 * static_cast<float>(engine::World::kFixedDeltaTime);
  engine::GameObject& self = gameObject();
  // Without a pose there is nowhere to fly to: it simply lingers and goes.
  while (deco && self.LocalPosition() != deco->Pos) {
    // The exact comparison in the loop relies on MoveTowards landing on the target itself.
    // Position alone ends the loop, not scale or angle.
    self.SetLocalPosition(engine::Vec3::MoveTowards(self.LocalPosition(), deco->Pos, step));
    self.SetLocalScale(engine::Vec3::MoveTowards(self.LocalScale(), deco->Scale, 1.5f * step));
    engine::Vec3 angles = MoveTowardsAngles(self.LocalRotation().EulerAngles(), deco->Rote, 100 * step);
    self.SetLocalRotation(engine::Quat::Euler(angles));
    co_await engine::NextPhysicsStep();
  }
  co_await engine::WaitSeconds(kLingerSeconds);
  engine::Destroy(&self);
}

void RegisterDecoPickResource(engine::World& world) {
  world.RegisterPrefab("UI/DecoPick", [](engine::GameObject& root) { root.AddComponent<DecoPick>(); });
}
