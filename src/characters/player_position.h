#pragma once
// The avatar's observer in the network's state stream. The owner writes the avatar's velocity,
// facing and position ten times a second; every other client moves its copy smoothly toward
// what it received. While a zombie holds a survivor the stream names the victim instead, and
// the receivers pin the zombie to it.
//
// One update, two vectors:
//   normal mode: (velocity x to 0.1, yaw to 1 degree, velocity z to 0.1), position to 0.01
//   grab mode:   (-90, yaw to 1 degree, the victim's network id), the victim's position to
//                0.1 with y lowered by 0.1
#include "characters/stream_observer.h"

class Player_Controller;

class Player_Position : public StreamObserver {
 public:
  static constexpr float kGrabMarker = -90;
  static constexpr float kMaxLag = 0.3f;
  static constexpr float kPinSeconds = 1;
  static constexpr float kPinDrop = 0.1f;
  static constexpr float kTurnDegreesPerSecond = 500;
  static constexpr float kMinSpeed = 0.1f;
  static constexpr float kSnapDistance = 4;
  static constexpr double kRateReadEvery = 0.5;

  engine::Ref<Player_Controller> PC;
  engine::Vec3 oldPosition;
  engine::Vec3 m_NetworkPosition;
  float Velocityx = 0;
  float Velocityz = 0;
  float recivex = 0;
  float recivey = 0;
  float recivez = 0;
  float sendRateOnSerialize = 12;
  float lag = 0.1f;
  bool meAttack = false;
  float attacktime = 2;
  engine::Ref<engine::GameObject> AttackTarget;

  void Start() override;
  void Update() override;

  // The stream's updates per second, as the service reports them.
  void serialize();
  // Finds the living survivor with network id `id`; it becomes AttackTarget.
  bool getAttackTarget(int id);

  void WriteState(network::ObjectState& state) override;
  void ReadState(const network::ObjectState& state, double sentAt) override;

  const engine::MethodTable& Methods() const override;

 private:
  void ReadGrab(int victimId);
  void Pin(float dt);
  void Turn(float dt);
  void Follow(float dt);
  bool Owned() const;
};

// Rounding to n decimals (to2, to1, to0), culture-neutral.
float RoundTo(float value, int decimals);
