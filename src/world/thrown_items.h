#pragma once
// The thrown bottles and the areas they leave. Every client flies its own copy of a bottle
// (the throw reaches all of them); the fire area hurts only the zombies owned on this client,
// so each burn is decided once, by the zombie's owner.
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/physics.h"

class AvatarContact;

inline constexpr const char* kSmokeBottlePath = "Player/Item/UseItem/2";
inline constexpr const char* kFireBottlePath = "Player/Item/UseItem/3";
inline constexpr const char* kSmokeAreaPath = "Player/Item/UseItem/Use/2";
inline constexpr const char* kFireAreaPath = "Player/Item/UseItem/Use/3";
// Surfaces a fire bottle bursts on; bottles fly on their own layer, which meets no avatar and
// passes the stage's unseen edges.
inline constexpr int kFireSurfaceLayer = 13;
inline constexpr int kBottleLayer = 16;

// The fire bottle: bursts on its first layer-13 contact, or in the air 2.5 s after the throw.
class Fire : public engine::Component {
 public:
  static constexpr double kBurstSeconds = 2.5;
  static constexpr float kAreaLift = 0.05f;

  engine::Ref<engine::Rigidbody> rb;
  bool coll = false;     // the burning area exists
  std::string Firename;  // the thrower's name
  int Fireid = -9;       // the network id of the thrower's avatar

  void Start() override;
  void OnCollisionEnter(engine::Collision& c) override;
  void Des();
  const engine::MethodTable& Methods() const override;

 private:
  void Burst();
};

// The burning area: its volume blinks every 0.5 s, so whatever stands in it is touched when
// it appears and then once a second.
class FireTrigger : public engine::Component {
 public:
  static constexpr double kBlinkSeconds = 0.5;

  engine::Ref<engine::BoxCollider> BC;
  std::string FireName;
  int FireID = -9;

  void Start() override;
  void Trd();
  void OnTriggerEnter(engine::Collider& other) override;
  const engine::MethodTable& Methods() const override;

 private:
  std::set<const AvatarContact*> burnt_;  // avatars touched since the volume came on
};

// The smoke bottle: its first contact of any kind leaves the smoke in front of the stage.
class Smoke : public engine::Component {
 public:
  static constexpr float kAreaLift = 0.5f;
  static constexpr float kAreaDepth = -1.6f;

  engine::Ref<engine::Rigidbody> rb;
  bool coll = false;  // the smoke area exists

  void OnCollisionEnter(engine::Collision& c) override;
};

// The bottles and the areas, and the bottle layer that passes through avatars.
void RegisterThrownItems(engine::World& world);
