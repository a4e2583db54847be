/*
 * Steers a bot on the master client with two repeating ticks and the physics step. Checking picks
 * the heading, the sidestep and the ladder state; Checking2 looks for opponents, sets the target
 * and asks for jumps. FixedUpdate turns those decisions into thrust, rotation and braking during
 * the ready and play phases, and outside them only brakes and idles the animation. The ticks and
 * the step share TargetPos, Target, addv, tp, ry and the timers. On other clients Checking makes
 * the body kinematic, so the steering stays off there.
 */
#include "characters/player_ai.h"

#include <cmath>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "characters/player_land_checker.h"
#include "characters/player_motion.h"
#include "characters/steering_math.h"
#include "core/main_manager.h"
#include "core/round_state.h"
#include "core/static_manager.h"
#include "world/map_element.h"
#include "world/map_manager.h"
#include "world/stage_resources.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kArrival = 1;
// Compared with the squared speed, so a bot counts as moving above roughly 0.45 units per second.
constexpr float kMovingSq = 0.2f;
constexpr float kFastSq = 0.3f;
constexpr float kSideStep = 20;
constexpr float kDepthEdge = 0.8f;
constexpr float kClimbAbove = 0.3f;
constexpr float kClimbThrust = 0.5f;
constexpr float kLadderDepth = 0.4f;
constexpr float kBrake = 6;
constexpr float kBrakeTwiceSq = 2;
constexpr float kInjuredThrust = 0.8f;
constexpr int kWeakHP = 30;
constexpr int kJumpLeastHP = 4;
constexpr int kZombieJumpCost = 3;
constexpr double kJump2Seconds = 0.7;
constexpr double kZombieJump2Seconds = 0.1;
constexpr float kLadderProbeRadius = 0.4f;

int ProbeLayerMask() { return engine::LayerBit(0) | engine::LayerBit(kLandLayer); }

float Yaw(const engine::GameObject& o) { return o.Rotation().EulerAngles().y; }

// The distance from `other` to `own` with the height difference weighted.
float WeightedDistance(engine::Vec3 own, engine::Vec3 other, float heightWeight) {
  // Only the height difference is scaled, so a weight above 1 makes an avatar on another floor
  // count as farther away.
  engine::Vec3 d{other.x - own.x, (own.y - other.y) * heightWeight, other.z - own.z};
  return d.Length();
}

std::vector<engine::GameObject*> Avatars(engine::Ref<engine::GameObject> MainManager::*side) {
  engine::GameObject* container = MainManager::Get(side);
  return container ? container->Children() : std::vector<engine::GameObject*>{};
}

}  // namespace

// ---- probes ----------------------------------------------------------------------------------

void AICollider::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  // The stage's solid parts are on "Land"; ladders on "Default".
  if (!(engine::LayerBit(o.Layer()) & ProbeLayerMask())) return;
  Coll = &o;
  // The first ladder touched is kept until Checking or Climb clears it; later ladders do not
  // replace it.
  if (Ai && o.CompareTag(Player_Motion::kLadderTag) && !Ai->Ladder) Ai->Ladder = &o;
}

void AICollider::OnTriggerExit(engine::Collider& other) {
  // Leaving an object other than the one touched last changes nothing, so the newer contact stays.
  if (Coll.Get() == &other.gameObject()) Coll.Reset();
}

// ---- set-up and the small reads ----------------------------------------------------------------

void Player_AI::Start() {
  // Comes before the repeating calls so that the first Checking, started with no delay, already
  // has a goal.
  getTargetPos();
  if (Zombie())
    movespeed = kZombieMoveSpeed;
  else
    JumprestTime = Draw(1.75f, 8);
  InvokeRepeating("Checking", 0, kCheckingRate);
  // The random first delay spreads this tick over time, so bots created together do not all search
  // in the same frame.
  InvokeRepeating("Checking2", Draw(0, static_cast<float>(kChecking2Rate)), kChecking2Rate);
}

// Its death is decided on its owner; a copy learns it from the animator, which the stream
// carries, so a copy that a new master takes over never steers a dead bot.
bool Player_AI::Living() const { return PC && PC->Alive && !(PC->ani && !PC->ani->GetBool("Alive")); }

// Each of these small reads has a fallback for a missing part: no controller means not a zombie,
// no health and not on the ground.
bool Player_AI::Zombie() const { return PC && PC->_team == PlayerTeam::Zombie; }
int Player_AI::Health() const { return PC && PC->HP ? PC->HP->HP : 0; }
bool Player_AI::OnGround() const { return PC && PC->Land && PC->Land->isLand; }

bool Player_AI::Master() const {
  network::Client* net = network::Current();
  return net && net->IsMasterClient();
}

float Player_AI::Draw(float min, float max) { return world().Rng().Range(min, max); }

void Player_AI::getTargetPos() {
  MapManager* map = MainManager::Get(&MainManager::Map);
  MapElement* level = map ? map->CurruntMap.Get() : nullptr;
  if (level) {
    float x = Draw(level->max_X, level->maxX);
    // Snaps the height to a multiple of 3 towards zero: a draw of 7.4 gives 6.
    float floor = std::trunc(Draw(level->max_Y, level->maxY) / 3) * 3;
    TargetPos = {x, floor, Draw(-1, 1.5f)};
  } else {
    TargetPos = {};
  }
  // Seconds until Steer drops this goal. Flee and Chase write a longer span afterwards, so they
  // must set ztime after any call to this method.
  ztime = Draw(5, 17);
}

// ---- the decision tick -----------------------------------------------------------------------

void Player_AI::Checking() {
  if (!Living() || !PC->rb) return;
  if (!Master()) {
    // Done once, on the first tick after control is lost; the kinematic flag marks it as done for
    // later ticks.
    if (!PC->rb->IsKinematic()) {
      PC->rb->SetKinematic(true);
      engine::SetActive(PC->Land, false);
    }
    return;
  }
  FollowMaster();
  // stoptime grows in Standing and returns to zero in Moving, so a bot that stays stuck past its
  // limit draws a new goal on every tick until it moves.
  if (stoptime > (Zombie() ? 3 : 1)) getTargetPos();
  // Turns the direction into a yaw: tp of (1, 0, 0) gives 90 and (0, 0, 1) gives 0. Aim runs last,
  // so this is the direction found on the previous tick.
  ry = std::atan2(-tp.z, tp.x) * kRadToDeg + 90;
  engine::Vec3 own = gameObject().Position();
  // Height is left out, so standing below or above the goal also counts as arriving.
  if (engine::Vec3::Distance({own.x, 0, own.z}, {TargetPos.x, 0, TargetPos.z}) < kArrival) getTargetPos();
  // Must run before DecideClimb, which reads the motion type set here.
  SenseLadder();
  DecideClimb();
  // Once the bot is neither on a ladder nor climbing, the remembered one is released so that a
  // probe can store the next.
  if (PC->motionType != AvatarMotion::Ladder && !ladder && Ladder) Ladder.Reset();
  engine::Vec3 v = PC->rb->Velocity();
  float speedSq = engine::Vec3::Dot(v, v);
  if (speedSq > kMovingSq)
    Moving(speedSq);
  else
    Standing();
  // Comes after Moving and Standing because both may change addv, which is part of the goal.
  Aim();
}

// The master's copy steers: after a master change the new master's copy becomes dynamic.
void Player_AI::FollowMaster() {
  if (!PC->rb->IsKinematic()) return;
  PC->rb->SetKinematic(false);
  engine::SetActive(PC->Land, true);
}

// A bot's own ladder sensor is off (its ladder motion would fight the steering's), so the
// master feels the ladder around the bot's body here.
void Player_AI::SenseLadder() {
  engine::Vec3 centre = gameObject().Position() + engine::Vec3{0, 0.9f, 0};
  bool inLadder = false;
  for (engine::Collider* c : engine::PhysicsOf(world()).OverlapSphere(centre, kLadderProbeRadius, engine::LayerBit(0)))
    inLadder = inLadder || c->gameObject().CompareTag(Player_Motion::kLadderTag);
  // Only the ladder motion is switched back to none; any other motion type is left as it was.
  if (inLadder)
    PC->motionType = AvatarMotion::Ladder;
  else if (PC->motionType == AvatarMotion::Ladder)
    PC->motionType = AvatarMotion::none;
}

void Player_AI::DecideClimb() {
  // laddertime has two roles: while climbing it counts up as the time on the ladder, and otherwise
  // it counts down in Walk as a wait before the next climb.
  if (ladder || laddertime > 0 || PC->motionType != AvatarMotion::Ladder) return;
  // With a target, climbing makes sense only if it is more than 0.3 higher. Without one, the draw
  // below decides alone.
  if (Target && Target->Position().y <= gameObject().Position().y + kClimbAbove) return;
  if (world().Rng().Range(0, 9) <= 3 && OnGround())
    ladder = true;
  else
    laddertime = 0.2f;
}

void Player_AI::Moving(float speedSq) {
  bool lastMinute = round_state::LastMinute();
  if (Zombie())
    SetSpeed(lastMinute ? 2 : 1);
  else
    SetSpeed(Health() < StaticManager::InjuredHP ? 0.2f : 1);
  stoptime = 0;
  // The sidestep outlasts the start of movement: between squared speeds of 0.2 and 0.3 it is kept,
  // so the bot gets round the obstacle before heading straight again.
  if (addv != engine::Vec3{} && speedSq > kFastSq) addv = {};
}

void Player_AI::Standing() {
  if (ladder) {
    SetSpeed(0);
  } else if (Foward && Foward->Coll) {
    // Shortens the jump rest on top of the countdown in Steer, so a blocked bot can jump sooner.
    JumprestTime -= 0.1f;
    engine::Vec3 right = gameObject().Rotation() * engine::Vec3{1, 0, 0};
    // Right is tried before left. With both sides blocked, the depth decides: below -0.8 it pushes
    // right, above 0.8 left, and in between not at all.
    if (Right && !Right->Coll)
      addv = right * kSideStep;
    else if (Left && !Left->Coll)
      addv = right * -kSideStep;
    else {
      float z = gameObject().Position().z;
      addv = z < -kDepthEdge ? right * kSideStep : z > kDepthEdge ? right * -kSideStep : engine::Vec3{};
      SetSpeed(!Zombie() && Health() < StaticManager::InjuredHP ? -1 : 0);
    }
  } else {
    addv = {};
  }
  stoptime += static_cast<float>(kCheckingRate);
}

void Player_AI::Aim() {
  // A sidestep of 20 outweighs a nearby goal, so the bot turns mostly sideways while it lasts.
  engine::Vec3 goal = (Target ? Target->Position() : TargetPos) + addv;
  engine::Vec3 d = goal - gameObject().Position();
  float length = d.Length();
  // At zero distance the direction stays zero, which avoids a division by zero.
  tp = length > 0 ? d * (1 / length) : engine::Vec3{};
}

// ---- the senses tick -------------------------------------------------------------------------

void Player_AI::Checking2() {
  if (!Living() || !Master()) return;
  if (Zombie())
    Chase();
  else
    Flee();
}

void Player_AI::Flee() {
  engine::Vec3 own = gameObject().Position();
  for (engine::GameObject* zombie : Avatars(&MainManager::L_Zombie)) {
    // One zombie within range is enough: the bot draws a new random goal, which need not lie away
    // from the zombie, and the loop ends.
    if (WeightedDistance(own, zombie->Position(), kFleeHeightWeight) > kFleeDistance) continue;
    getTargetPos();
    ztime = Draw(15, 25);
    break;
  }
  // Asked on every tick, with or without a zombie near; Jump's own conditions and rest time set
  // the pace.
  Jump();
}

void Player_AI::Chase() {
  if (Foward && Foward->Coll) Jump();
  engine::Vec3 own = gameObject().Position();
  // While a target is held no other survivor is considered; it is dropped beyond
  // kChaseDropDistance or when ztime runs out.
  if (Target) {
    if (engine::Vec3::Distance(Target->Position(), own) > kChaseDropDistance)
      Target.Reset();
    else
      Jump();
    return;
  }
  // Takes the first survivor in range in container order, not the nearest.
  for (engine::GameObject* survivor : Avatars(&MainManager::L_Human)) {
    if (WeightedDistance(own, survivor->Position(), kChaseHeightWeight) > kChaseDistance) continue;
    Target = survivor;
    ztime = Draw(15, 25);
    break;
  }
}

// ---- jumps -------------------------------------------------------------------------------------

engine::Vec3 Player_AI::Side() const { return steering::Flat({gameObject().Forward().x, 0, 0}); }

void Player_AI::Thrust(engine::Vec3 velocityChange) {
  if (PC && PC->rb) PC->rb->AddForce(velocityChange, engine::ForceMode::VelocityChange);
}

void Player_AI::Jump() {
  if (!Living() || !OnGround() || PC->motionType != AvatarMotion::none || JumprestTime > 0) return;
  // With at least 4 health, a zombie's jump cost of 3 leaves it 1 or more. A weaker bot of either
  // side waits a second before asking again.
  if (Health() < kJumpLeastHP) {
    JumprestTime = 1;
    return;
  }
  if (PC->ani) PC->ani->SetBool("Jump", true);
  Invoke("Jump2", kJump2Seconds);
  bool blocked = Foward && Foward->Coll;
  engine::Vec3 side = Side();
  if (Zombie()) {
    // Against an obstacle the jump is high and short, 5 up and 3 along. In the open it is low and
    // long, and ZombieJump2 adds a second push of 14.5 shortly after.
    Thrust(blocked ? side * 3 + engine::Vec3{0, 5, 0} : side * 14.5f + engine::Vec3{0, 3, 0});
    if (!blocked) Invoke("ZombieJump2", kZombieJump2Seconds);
    JumprestTime = 2.75f;
    if (PC->HP) PC->HP->addHP(-kZombieJumpCost, false);
  } else {
    Thrust(blocked ? side * 3 + engine::Vec3{0, 4.6f, 0} : side * 4.5f + engine::Vec3{0, 3.7f, 0});
    JumprestTime = blocked ? 2 : Draw(1.75f, 5);
  }
}

void Player_AI::Jump2() {
  if (PC && PC->ani) PC->ani->SetBool("Jump", false);
}

void Player_AI::ZombieJump2() { Thrust(Side() * 14.5f); }

// ---- steering, every physics step ------------------------------------------------------------

void Player_AI::FixedUpdate() {
  // A new master's copy is still kinematic until its next Checking, so steering waits for that
  // tick.
  if (!Living() || !PC->rb || PC->rb->IsKinematic() || !Master()) return;
  float dt = static_cast<float>(engine::World::kFixedDeltaTime);
  RoundState* round = CurrentRound();
  if (round && (round->ReadyPhaseRunning() || round->PlayPhaseRunning()))
    Steer(dt);
  else if (PC->ani && PC->ani->GetFloat("Speed") != 0)
    SetSpeed(!Zombie() && Health() < StaticManager::InjuredHP ? -1 : 0);
  Brake(dt);
}

void Player_AI::Steer(float dt) {
  ztime -= dt;
  if (ztime <= 0) {
    // Giving up the target together with the goal ends a chase that has lasted too long; Chase may
    // pick the same survivor again.
    Target.Reset();
    getTargetPos();
  }
  if (ladder)
    Climb(dt);
  else
    Walk(dt);
  if (JumprestTime > 0) JumprestTime -= dt;
}

void Player_AI::Climb(float dt) {
  laddertime += dt;
  Thrust({0, kClimbThrust, 0});
  engine::GameObject& self = PC->gameObject();
  self.SetRotation(engine::Quat::Euler(0, steering::LerpAngle(Yaw(self), 0, dt * 5), 0));
  if (Ladder) {
    engine::Vec3 at = self.Position(), rung = Ladder->Position();
    // Depth is set at once to 0.4 in front of the ladder while x slides over gradually; height is
    // left to the thrust.
    self.SetPosition({steering::Lerp(at.x, rung.x, dt * 2), at.y, rung.z - kLadderDepth});
  }
  SetMotionType(1);
  // laddertime keeps its value here, so Walk has to count all of it down before the bot may climb
  // again.
  if (laddertime > kClimbSeconds) {
    ladder = false;
    Ladder.Reset();
  }
}

void Player_AI::Walk(float dt) {
  engine::GameObject& self = PC->gameObject();
  self.SetRotation(engine::Quat::Euler(0, steering::LerpAngle(Yaw(self), ry, dt * 10), 0));
  // tp has length 1 at most, so a sidestep of 20 decides the direction almost alone.
  Thrust(steering::Flat(engine::Vec3{tp.x, 0, tp.z} + addv) * ThrustSize());
  SetMotionType(OnGround() ? 0 : -1);
  if (laddertime > 0) laddertime -= dt;
}

float Player_AI::ThrustSize() const {
  bool lastMinute = round_state::LastMinute();
  float weak = Health() < kWeakHP ? movespeed * kInjuredThrust : movespeed;
  if (!Zombie()) return weak;
  // Only a zombie on the ground, or in the air with more than 0.2 of the ladder wait left, ignores
  // the cut for low health and gets the last-minute thrust.
  if (!OnGround() && laddertime <= 0.2f) return weak;
  return lastMinute ? movespeed2 : movespeed;
}

void Player_AI::Brake(float dt) {
  engine::Vec3 v = PC->rb->Velocity();
  if (engine::Vec3::Dot(v, v) <= 0) return;
  // Takes away a share of the velocity, 6 times dt. The vertical part is braked only while
  // climbing, so falls and jumps keep their speed.
  engine::Vec3 brake = engine::Vec3{v.x, ladder ? v.y : 0, v.z} * (-kBrake * dt);
  Thrust(brake);
  // The body's velocity shows the pushes only after the step, so the second braking repeats
  // the first.
  if (engine::Vec3::Dot(v, v) > kBrakeTwiceSq) Thrust(brake);
}

void Player_AI::SetSpeed(float speed) {
  // Written only when the value differs, so repeated calls from the ticks cost no further writes.
  if (PC && PC->ani && PC->ani->GetFloat("Speed") != speed) PC->ani->SetFloat("Speed", speed);
}

void Player_AI::SetMotionType(int type) {
  if (PC && PC->ani && PC->ani->GetInteger("MotionType") != type) PC->ani->SetInteger("MotionType", type);
}

const engine::MethodTable& Player_AI::Methods() const {
  // Invoke and InvokeRepeating find methods by these strings, so a method scheduled by name must
  // be listed here with the same spelling.
  static const engine::MethodTable table = engine::MethodTable::Of<Player_AI>()
                                               .Add("Checking", &Player_AI::Checking)
                                               .Add("Checking2", &Player_AI::Checking2)
                                               .Add("Jump2", &Player_AI::Jump2)
                                               .Add("ZombieJump2", &Player_AI::ZombieJump2);
  return table;
}
