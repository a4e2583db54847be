#pragma once
// On the root of every skin resource: the skin's attach points, its own rig if it brings
// one, and the decorations placed on it.
#include "looks/deco.h"
#include "platform/animation.h"
#include "platform/engine.h"

class DecoLoader : public engine::Component {
 public:
  engine::Ref<animation::Rig> avatar;  // the skin's own rig, or none
  bool FemaleNeedHead = false;         // shows decoration 0 as its head piece while its first decoration is 0
  engine::Ref<engine::GameObject> Head, Spine, Hip, LeftHand, RightHand;  // attach points

  // The attach point of a decoration type; null for a value outside the five types or an
  // attach point the skin lacks.
  engine::GameObject* AttachPoint(DecoType type) const;

  // Places decoration `skin` (a decoration number) on its attach point with its Deco pose.
  // Unless `sec` (the second decoration), the decorations already placed are removed first.
  // Numbers of 0 or less add nothing, except 0 when `femaleHair` (the head piece). `UI`
  // moves the decoration and its direct children to the interface layer. A decoration that
  // is missing, has no Deco or has no attach point on this skin adds nothing (logged).
  void DecoLoad(int skin, bool femaleHair, bool sec, bool UI);
  // Destroys every child of the five attach points.
  void AllDestoryDeco();
};
