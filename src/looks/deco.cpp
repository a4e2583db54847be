/*
 * Rescales the Deco beside it once: a Pos of 150 becomes 1.5.
 */
#include "looks/deco.h"

void DecoFix::Start() {
  Deco* deco = gameObject().GetComponent<Deco>();
  if (!deco) return;
  deco->Pos = deco->Pos * 0.01f;
  deco->Scale = deco->Scale * 0.01f;
}
