#pragma once
// A component that takes part in its object's state stream: it joins the object's network
// view when created and leaves it when destroyed.
#include "platform/engine.h"
#include "platform/network.h"

class StreamObserver : public engine::Component, public network::StateObserver {
 public:
  void Awake() override;
  void OnDestroy() override;

 protected:
  engine::Ref<network::NetworkView> view_;
};
