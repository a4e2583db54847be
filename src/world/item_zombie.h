#pragma once
// A pickup that only the local zombie sees and takes: a wider camera view (0), an arrow
// toward a survivor (1) or a burst of speed (2). It exists on this client alone and vanishes
// after 30 s when nobody takes it.
#include "platform/engine.h"
#include "platform/physics.h"

class AvatarContact;

class Item_Zombie : public engine::Component {
 public:
  enum Kind { kCamera = 0, kArrow = 1, kSpeedUp = 2 };
  static constexpr const char* kArrowPath = "Player/Item/Zombie/Arrow";
  static constexpr double kLifetimeSeconds = 30;
  static constexpr float kCameraPullBack = 6;
  static constexpr float kSpeedUpSeconds = 9;
  static constexpr float kArrowScale = 2.1f;

  int Item = 0;  // the kind, set in the resource

  void Start() override;
  // Destroys the pickup (a delayed call, 30 s after the first frame).
  void time15();
  void OnTriggerEnter(engine::Collider& other) override;
  // Applies the pickup for the touching avatar: only the living local zombie player takes it.
  void Exe(AvatarContact* PC);

  const engine::MethodTable& Methods() const override;

 private:
  void Apply(AvatarContact& pc);
};
