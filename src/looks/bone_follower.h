#pragma once
// A piece of a skin's body that moves with one of the skin's bones. The animator poses only
// the attach points (leaves that decorations hang on, and that lose every child when the
// decorations are cleared), so the body's pieces hang beside them, each `offset` from its
// bone in the bone's space and turned by `turn` in it, and take the bone's pose after the
// animation has run each frame.
#include "platform/engine.h"

class BoneFollower : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bone;
  engine::Vec3 offset;
  engine::Quat turn;

  void LateUpdate() override { Follow(); }
  void Follow();
};
