#pragma once
// The bot add-on ("Player/AddAI"), created under every bot avatar on every client. Only the
// room's master steers: it wanders to random points of the stage, survivor bots run off when
// a zombie comes near, zombie bots pick a nearby survivor and chase it, and both jump, side-step
// along the depth of the stage and climb ladders. Elsewhere the bot's body is kinematic and
// follows the avatar's state stream. Axes: x along the stage, y up, z the depth; a heading of
// 90 degrees faces +x.
#include "platform/engine.h"
#include "platform/physics.h"

class Player_AI;
class Player_Controller;

// A probe of the bot: a trigger that remembers what solid stage part or ladder entered it last.
class AICollider : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Coll;  // what entered last; cleared when that one leaves
  engine::Ref<Player_AI> Ai;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

class Player_AI : public engine::Component {
 public:
  static constexpr double kCheckingRate = 0.33;
  static constexpr double kChecking2Rate = 1.5;
  static constexpr float kZombieMoveSpeed = 0.79f;
  static constexpr float kClimbSeconds = 2.55f;
  static constexpr float kFleeDistance = 2;
  static constexpr float kFleeHeightWeight = 2;
  static constexpr float kChaseDistance = 3.7f;
  static constexpr float kChaseHeightWeight = 3.3f;
  static constexpr float kChaseDropDistance = 7.5f;

  engine::Ref<Player_Controller> PC;
  engine::Vec3 TargetPos;                  // current wander point
  engine::Ref<engine::GameObject> Target;  // a zombie bot's chase target
  engine::Ref<AICollider> Foward;
  engine::Ref<AICollider> Left;
  engine::Ref<AICollider> Right;
  float movespeed = 1.1f;
  float movespeed2 = 1.05f;  // a zombie bot's thrust in the final minute
  float stoptime = 0;
  float laddertime = 0;
  bool ladder = false;                     // climbing
  engine::Ref<engine::GameObject> Ladder;  // the ladder the probes touched last
  engine::Vec3 tp;                         // unit direction to the goal
  engine::Vec3 addv;                       // side-step offset
  float ry = 0;                            // wanted heading, degrees
  float JumprestTime = 0;
  float ztime = 0;  // time left on the current wander point or chase

  void Start() override;
  void FixedUpdate() override;

  // The decision tick, every 0.33 s.
  void Checking();
  // The senses tick, every 1.5 s, on the master.
  void Checking2();
  void getTargetPos();
  void Jump();
  void Jump2();
  void ZombieJump2();

  const engine::MethodTable& Methods() const override;

 private:
  bool Living() const;
  bool Zombie() const;
  int Health() const;
  bool OnGround() const;
  bool Master() const;
  float Draw(float min, float max);
  void FollowMaster();
  void SenseLadder();
  void DecideClimb();
  void Moving(float speedSq);
  void Standing();
  void Aim();
  void Flee();
  void Chase();
  void Steer(float dt);
  void Climb(float dt);
  void Walk(float dt);
  float ThrustSize() const;
  void Brake(float dt);
  void SetSpeed(float speed);
  void SetMotionType(int type);
  void Thrust(engine::Vec3 velocityChange);
  engine::Vec3 Side() const;
};
