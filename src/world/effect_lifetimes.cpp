/*
 * Times the end of short-lived objects by scheduling their own Des by name, so the string given to
 * Invoke has to match the one registered in Methods. Two of the components park their object for
 * reuse; DestroySec destroys it for good.
 */
#include "world/effect_lifetimes.h"

#include "core/main_manager.h"
#include "world/effect_pool.h"

void Effect_GCTimer::setGC(engine::GameObject* GCtransform, float time) {
  GC = GCtransform;
  // Drops the park still pending: a call at 0 s and another at 1 s, both with time 2, park once at
  // 3 s, not at 2 s.
  CancelInvoke("Des");
  Invoke("Des", time);
  RestartParticles(PS.Get());
}

// With a null pool the effect is switched off where it hangs.
void Effect_GCTimer::Des() { ParkInPool(gameObject(), MainManager::Get(&MainManager::GC_HitEff)); }

const engine::MethodTable& Effect_GCTimer::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Effect_GCTimer>().Add("Des", &Effect_GCTimer::Des);
  return table;
}

void Des_Emo::OnEnable() {
  RestartParticles(PS.Get());
  // A showing cut short by a switch-off must not park the next one early.
  CancelInvoke("Des");
  Invoke("Des", kShowSeconds);
}

void Des_Emo::Des() { ParkInPool(gameObject(), MainManager::Get(&MainManager::GC_Emo)); }

const engine::MethodTable& Des_Emo::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<Des_Emo>().Add("Des", &Des_Emo::Des);
  return table;
}

void DestroySec::Start() { Invoke("Des", DesTime); }

void DestroySec::Des() { world().Destroy(&gameObject()); }

const engine::MethodTable& DestroySec::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<DestroySec>().Add("Des", &DestroySec::Des);
  return table;
}
