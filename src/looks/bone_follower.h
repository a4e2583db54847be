#pragma once
// A part of a skin's body that moves with one of the skin's bones. The animator poses only
// the attach points (leaves that decorations hang on, and that lose every child when the
// decorations are cleared), so the body's parts hang beside them and take their pose after
// the animation has run each frame.
#include "platform/engine.h"

class BoneFollower : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bone;

  void LateUpdate() override { Follow(); }
  void Follow();
};
