#pragma once
// Carries the avatar's animator parameters in its state stream: the owner writes them all by
// their index in its controller, every other client sets those its own controller (built from
// the same resource) has with the same type, so a remote avatar's "Alive" and
// "MotionType" read as its owner's.
#include "characters/stream_observer.h"
#include "platform/animation.h"

class AnimatorView : public StreamObserver {
 public:
  engine::Ref<animation::Animator> ani;  // linked in the resource

  void WriteState(network::ObjectState& state) override;
  void ReadState(const network::ObjectState& state, double sentAt) override;
};
