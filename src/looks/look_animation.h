#pragma once
// Stand-ins for the animation layer, which the engine does not have yet. A character model
// holder has an animator; a skin may bring its own rig, and the lobby keeps a default one for
// skins that bring none. The look only hands rigs to animators; once the engine animates
// models, these two become the animation layer's animator and rig.
#include <string>

#include "platform/engine.h"

// An animation rig (the skeleton description an animator drives).
class LookRig : public engine::Component {
 public:
  std::string name;  // where the rig comes from, for logs and tests
};

// A model holder's animator: all the look does with it is give it a rig or take it away.
class LookAnimator : public engine::Component {
 public:
  engine::Ref<LookRig> avatar;  // the rig in use; empty while none is set
};
