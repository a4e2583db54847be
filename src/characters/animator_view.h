#pragma once
// Carries the avatar's animator parameters in its state stream: the owner writes them all by
// name, every other client sets the ones its controller has, so a remote avatar's "Alive" and
// "MotionType" read as its owner's.
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/network.h"

class AnimatorView : public engine::Component, public network::StateObserver {
 public:
  engine::Ref<animation::Animator> ani;  // linked in the resource

  void Awake() override;
  void OnDestroy() override;

  void WriteState(network::ObjectState& state) override;
  void ReadState(const network::ObjectState& state, double sentAt) override;

 private:
  engine::Ref<network::NetworkView> view_;
};
