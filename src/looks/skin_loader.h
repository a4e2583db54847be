#pragma once
// On every character model holder (the lobby models and every avatar): builds the skin
// under its Skin root.
#include "platform/animation.h"
#include "platform/engine.h"

class DecoLoader;

class SkinLoader : public engine::Component {
 public:
  engine::Ref<animation::Animator> ani;  // the holder's animator
  engine::Ref<engine::GameObject> Skin;  // the root the skin model is created under

  // Takes the animator's rig away, destroys everything under Skin, and creates skin `skin`
  // of the side under it at the local origin. A number above the side's skin count gives
  // skin 1. `UI` moves the skin and its direct children to the interface layer. Returns the
  // skin's DecoLoader; null (logged) when the skin resource is missing or Skin is unset.
  DecoLoader* SkinLoad(int skin, bool zombie, bool UI);
};
