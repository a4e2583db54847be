/*
 * Carries an avatar's movement from its owner to the other clients. On the owner, WriteState packs
 * either velocity and position or the held victim's id. Elsewhere ReadState turns each update into
 * a target position, and Update approaches it every frame in a fixed order: Pin may replace the
 * target, Turn eases the yaw, and Follow walks. Follow takes its speed from the gap between
 * oldPosition and m_NetworkPosition, so whatever changes one must keep the other meaningful.
 */
#include "characters/player_position.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/player_controller.h"
#include "characters/player_zombie.h"
#include "core/main_manager.h"

namespace {

engine::Vec3 Rounded(engine::Vec3 v, int decimals) {
  return {RoundTo(v.x, decimals), RoundTo(v.y, decimals), RoundTo(v.z, decimals)};
}

int ViewIdOf(const engine::GameObject& avatar) {
  auto* view = avatar.GetComponent<network::NetworkView>();
  return view ? view->ViewId() : 0;
}

bool IsLiving(const engine::GameObject& avatar) {
  auto* pc = avatar.GetComponent<Player_Controller>();
  return pc && pc->Alive;
}

// A grab-mode id that an int holds; a float past its range has no defined conversion.
bool HoldsAnId(float id) {
  // The upper bound is the negated minimum, 2^31, because int's maximum has no exact float and
  // would round up to that value. NaN fails both comparisons.
  return id >= static_cast<float>(std::numeric_limits<int>::min()) &&
         id < -static_cast<float>(std::numeric_limits<int>::min());
}

// The signed turn from one heading to another the short way, in (-180, 180].
float ShortTurn(float from, float to) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, returned as -20.
  float turn = engine::WrapAngle(to - from);
  return turn > 180 ? turn - 360 : turn;
}

}  // namespace

float RoundTo(float value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // Halves round away from zero: 1.25 to one decimal gives 12.5, then 13, then 1.3.
  return static_cast<float>(std::round(static_cast<double>(value) * scale) / scale);
}

void Player_Position::Start() {
  // Equal positions leave Follow nothing to walk until the first update arrives.
  oldPosition = m_NetworkPosition = gameObject().Position();
  recivey = gameObject().Rotation().EulerAngles().y;  // no turn before the first update
  serialize();
  InvokeRepeating("serialize", kRateReadEvery, kRateReadEvery);
}

void Player_Position::serialize() {
  if (network::Client* net = network::Current()) sendRateOnSerialize = static_cast<float>(net->SerializationRate());
}

bool Player_Position::Owned() const { return view_ && view_->IsMine(); }

void Player_Position::WriteState(network::ObjectState& state) {
  float yaw = RoundTo(gameObject().Rotation().EulerAngles().y, 0);
  Player_Controller* victim = PC && PC->Zombie ? PC->Zombie->TargetPC.Get() : nullptr;
  if (victim) {
    engine::Vec3 at = victim->gameObject().Position() - engine::Vec3{0, kPinDrop, 0};
    m_NetworkPosition = Rounded(at, 1);
    state.first = {kGrabMarker, yaw, static_cast<float>(ViewIdOf(victim->gameObject()))};
  } else {
    engine::Vec3 velocity = PC ? PC->Velocity : engine::Vec3{};
    m_NetworkPosition = Rounded(gameObject().Position(), 2);
    state.first = {RoundTo(velocity.x, 1), yaw, RoundTo(velocity.z, 1)};
  }
  state.second = m_NetworkPosition;
}

void Player_Position::ReadState(const network::ObjectState& state, double sentAt) {
  // Tested before any field changes, so a refused update leaves the previous target and pin
  // intact.
  if (state.first.x == kGrabMarker && !HoldsAnId(state.first.z)) return;  // refused whole
  // The previous target, not the place reached so far: Follow measures its speed between the two
  // targets.
  oldPosition = m_NetworkPosition;
  Velocityx = state.first.x;
  recivey = state.first.y;
  Velocityz = state.first.z;
  m_NetworkPosition = state.second;
  if (Velocityx == kGrabMarker) return ReadGrab(static_cast<int>(Velocityz));
  meAttack = false;
  attacktime = 0;
  AttackTarget.Reset();
  network::Client* net = network::Current();
  lag = std::min(static_cast<float>(std::fabs((net ? net->Time() : sentAt) - sentAt)), kMaxLag);
  // Moves the target to where the avatar should be by now: at velocity 5 and lag 0.1 it lies 0.5
  // further on. Height is not predicted.
  m_NetworkPosition += engine::Vec3{Velocityx, 0, Velocityz} * lag;
}

void Player_Position::ReadGrab(int victimId) {
  LocalControls* controls = CurrentControls();
  engine::GameObject* local = controls ? controls->LocalAvatar() : nullptr;
  // When this client's own avatar is the victim, every grab update renews the full pin time; for
  // other victims a running pin is left alone.
  if (local && ViewIdOf(*local) == victimId) {
    // A dead victim pins nothing: the zombie then goes to the received position.
    if (!IsLiving(*local)) return;
    meAttack = true;
    attacktime = kPinSeconds;
    if (!AttackTarget) AttackTarget = local;
    return;
  }
  if (AttackTarget) return;  // the pin runs out on its own clock
  meAttack = getAttackTarget(victimId);
  if (meAttack) attacktime = kPinSeconds;
}

bool Player_Position::getAttackTarget(int id) {
  MainManager* mm = MainManager::MM();
  if (!mm || !mm->L_Human) return false;
  for (engine::GameObject* survivor : mm->L_Human->Children()) {
    if (ViewIdOf(*survivor) != id || !IsLiving(*survivor)) continue;
    AttackTarget = survivor;
    return true;
  }
  return false;
}

void Player_Position::Update() {
  // The owner's m_NetworkPosition is the rounded value it last sent; following it would drag the
  // avatar back.
  if (Owned()) return;
  float dt = static_cast<float>(world().DeltaTime());
  Pin(dt);
  Turn(dt);
  Follow(dt);
}

void Player_Position::Pin(float dt) {
  // While pinned, speed comes from the gap still open to the victim, not from the last two
  // updates.
  if (meAttack) oldPosition = gameObject().Position();
  // Replaces the received position each frame, so the zombie keeps up with the victim between
  // updates.
  if (AttackTarget) m_NetworkPosition = AttackTarget->Position() - engine::Vec3{0, kPinDrop, 0};
  attacktime -= dt;
  if (attacktime <= 0) {
    meAttack = false;
    AttackTarget.Reset();
  }
}

void Player_Position::Turn(float dt) {
  float yaw = gameObject().Rotation().EulerAngles().y;
  float turn = ShortTurn(yaw, recivey);
  // At most 500 degrees a second: a frame of 0.02 s turns 10 degrees at most.
  float step = std::clamp(turn, -kTurnDegreesPerSecond * dt, kTurnDegreesPerSecond * dt);
  gameObject().SetRotation(engine::Quat::Euler(recivex, yaw + step, recivez));
}

void Player_Position::Follow(float dt) {
  engine::Vec3 at = gameObject().Position();
  if (at == m_NetworkPosition) return;
  // Covers the gap between two targets in about one update interval: 0.5 apart at 10 updates a
  // second gives speed 5. The minimum keeps the copy moving when both targets coincide.
  float speed = std::max(engine::Vec3::Distance(m_NetworkPosition, oldPosition) * sendRateOnSerialize, kMinSpeed);
  engine::Vec3 next = engine::Vec3::MoveTowards(at, m_NetworkPosition, speed * dt);
  // Judged after the step: if more than 4 units still remain, the copy jumps to the target.
  if (engine::Vec3::Distance(next, m_NetworkPosition) > kSnapDistance) next = m_NetworkPosition;
  gameObject().SetPosition(next);
}

const engine::MethodTable& Player_Position::Methods() const {
  static const engine::MethodTable table =
      engine::MethodTable::Of<Player_Position>().Add("serialize", &Player_Position::serialize);
  return table;
}
