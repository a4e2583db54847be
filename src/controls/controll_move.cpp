// The stick: running, climbing, turning, and the camera pan without an avatar.
#include "controls/avatar_parts.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "controls/movement_rules.h"
#include "core/main_manager.h"
#include "core/static_manager.h"

// Without an avatar the stick pans the camera. A dead avatar or a running action returns before
// any push, and otherwise the stick is scaled, applied as pushes and turned into a heading.
void ControllManager::Move(float x, float y) {
  Player_Controller* pc = Avatar();
  if (!pc) {
    PanSpectator(x, y);
    return;
  }
  if (!pc->Alive) return;
  bool zombie = controls::IsZombie(*pc);
  int hp = controls::HealthOf(*pc);
  animation::Animator* ani = controls::AnimatorOf(*pc);
  if (ActionRunning()) {
    // The early return below skips the running speed, so a run animation still playing is set to
    // standing here.
    if (ani && ani->GetFloat("Speed") > 0) ani->SetFloat("Speed", movement::StandingSpeedParameter(zombie, hp));
    return;
  }
  float dt = static_cast<float>(world().DeltaTime());
  RoundState* round = CurrentRound();
  bool finalMinute = round && round->LastMinute();
  movement::SpeedFactor factor =
      movement::SpeedFactorFor({zombie, round && round->ReadyPhaseRunning(), finalMinute, AddSpeed, ZombieItemSpeed});
  // The speed-up runs down only on steps that use it: a centred stick, a running action or the
  // ready phase leaves the remaining time untouched.
  if (factor.usesItemSpeed) ZombieItemSpeed -= dt;
  float fx = x * factor.m, fz = y * factor.m;

  float heading = 0;
  if (pc->motionType == AvatarMotion::Ladder) {
    heading = movement::LadderHeadingOf(fx, fz);
    // On a ladder the stick's y climbs along the world's y axis instead of running along z. Full
    // stick at a factor of 0.78 pushes 0.468 upward.
    controls::Push(*pc, {0, fz * movement::kLadderUpPush, 0});
    controls::Push(*pc, {fx * movement::kLadderSidePush, 0, 0});
  } else {
    heading = movement::HeadingOf(fx, fz);
    float k = !zombie && hp <= StaticManager::InjuredHP ? movement::kInjuredPush : 1;
    controls::Push(*pc, {0, 0, fz * k});
    controls::Push(*pc, {fx * k, 0, 0});
  }
  // Any stick movement ends sitting.
  if (pc->motionType == AvatarMotion::Sit) pc->motionType = AvatarMotion::none;

  engine::GameObject& avatar = pc->gameObject();
  float now = avatar.Rotation().EulerAngles().y;
  // Each call turns a fraction of the remaining angle, so the turn slows as it nears the heading:
  // with dt 0.02, going from 0 towards 90 moves 18 degrees.
  avatar.SetRotation(engine::Quat::Euler(0, movement::LerpAngle(now, heading, dt * movement::kTurnRate), 0));
  if (ani) ani->SetFloat("Speed", movement::RunningSpeedParameter(zombie, hp, finalMinute, ZombieItemSpeed));
}

void ControllManager::PanSpectator(float x, float y) {
  // The first stick movement ends the automatic following, which would otherwise compete with the
  // pan.
  if (inGameSpecter) inGameSpecter = false;
  CameraControll* camera = MainManager::Get(&MainManager::Camera);
  if (!camera) return;
  engine::GameObject& view = camera->gameObject();
  engine::Quat turn = view.Rotation();
  // One component of each turned axis keeps the pan in the world's x and y. A view turned 180
  // degrees about y gives right = -1, so the pan still matches the screen.
  float up = (turn * engine::Vec3::Up()).y;
  float right = (turn * engine::Vec3::Right()).x;
  view.SetPosition(view.Position() + engine::Vec3{0, up, 0} * (kSpectatorPan * y));
  view.SetPosition(view.Position() + engine::Vec3{right, 0, 0} * (kSpectatorPan * x));
}
