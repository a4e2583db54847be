/*
 * Places the camera each frame in one of three ways: after the local avatar while Target exists,
 * after a picked player in the automatic spectator, or gliding back to the spectator's distance in
 * the free one. Target and Follow are weak, so a destroyed player reads as none and a later frame
 * moves on to another mode or pick. The picks set Follow together with ftime, which the automatic
 * spectator counts down.
 */
#include "controls/camera_controll.h"

#include <algorithm>

#include "characters/player_controller.h"
#include "controls/controll_manager.h"
#include "controls/side_picks.h"
#include "core/main_manager.h"
#include "platform/physics.h"

namespace {

// The clamp keeps a long frame from overshooting: with dt * 4 at 1.2 the camera just lands on its
// goal.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return engine::Vec3::Lerp(a, b, std::clamp(t, 0.f, 1.f)); }

}  // namespace

void CameraControll::Start() { InvokeRepeating("ALUpdate", kListenerSeconds, kListenerSeconds); }

void CameraControll::ALUpdate() {
  engine::GameObject* listener = AL.Get();
  if (!listener) return;
  // With nobody to hear from, the point lies specterfar ahead of the camera: z -11 plus 11 puts it
  // on the plane z = 0.
  if (engine::GameObject* target = Target.Get())
    listener->SetPosition(target->Position() + engine::Vec3::Up());
  else if (Player_Controller* watched = Follow.Get())
    listener->SetPosition(watched->gameObject().Position() + engine::Vec3::Up());
  else
    listener->SetPosition(gameObject().Position() + engine::Vec3{0, 1, specterfar});
}

void CameraControll::Update() {
  float dt = static_cast<float>(world().DeltaTime());
  if (engine::GameObject* target = Target.Get())
    FollowTarget(*target, dt);
  else if (AutomaticMode())
    AutomaticSpectator(dt);
  else
    FreeSpectator(dt);
}

bool CameraControll::AutomaticMode() const {
  RoundState* round = CurrentRound();
  ControllManager* controll = MainManager::Get(&MainManager::Controll);
  bool joined = round && round->PresenceObject();
  return !joined || !controll || controll->inGameSpecter;
}

void CameraControll::FollowTarget(engine::GameObject& target, float dt) {
  auto* body = target.GetComponent<engine::Rigidbody>();
  float vx = body ? body->Velocity().x : 0;
  // The lead eases toward half the speed but stops at 0.5: at vx = 4 and dt = 0.02 it heads from 0
  // for 2 and reaches 0.04 in this frame.
  addX = std::clamp(Lerp(addX, vx * kLookAhead, dt), -kLookAhead, kLookAhead);
  engine::Vec3 at = target.Position();
  engine::Vec3 now = gameObject().Position();
  // AddZ = 2 raises the camera by 0.3 and eases z toward -11 instead of -9; fading at 0.5 per
  // second, it is gone after 4 s.
  if (AddZ > 0) {
    gameObject().SetPosition({at.x + addX, at.y + fary + AddZ * kAddZHeight, Lerp(now.z, -(farz + AddZ), dt * 3)});
    AddZ -= kAddZFade * dt;
  } else {
    gameObject().SetPosition({at.x + addX, at.y + fary, Lerp(now.z, -farz, dt * 3)});
  }
}

void CameraControll::AutomaticSpectator(float dt) {
  if (!Follow) {
    getFollowAuto();
    return;
  }
  ftime -= dt;
  if (ftime < 0) getFollowAuto();
  Player_Controller* watched = Follow.Get();
  if (!watched) return;  // the pick found nobody left
  engine::Vec3 goal = watched->gameObject().Position() + engine::Vec3{0, kSpectatorHeight, -specterfar};
  gameObject().SetPosition(Lerp(gameObject().Position(), goal, dt * 4));
}

void CameraControll::FreeSpectator(float dt) {
  engine::Vec3 now = gameObject().Position();
  if (now.z == -specterfar) return;
  gameObject().SetPosition(Lerp(now, {now.x, now.y, -specterfar}, dt * 4));
}

void CameraControll::getFollowAuto() {
  ftime = kFollowSeconds;
  controls::SidePicks sides(world().Rng());
  if (Player_Controller* zombie = sides.RandomZombie()) {
    Follow = zombie;
  } else if (Player_Controller* survivor = sides.RandomSurvivor()) {
    Follow = survivor;
    if (survivor->Secret) ftime = kSecretSeconds;
  }
}

void CameraControll::getFollow(bool zombie) {
  controls::SidePicks sides(world().Rng());
  bool zombieFirst = zombie;
  // A secret survivor is not kept: the loop draws again, and with fewer than two survivors it
  // turns to the zombies, since another survivor draw could only return the same one. Passing true
  // skips the survivors unless no zombie is found.
  for (;;) {
    ftime = kChosenSeconds;
    int r = world().Rng().Range(0, 2);
    if (r != 1 || zombieFirst) break;
    if (sides.Survivors() == 0) {
      if (Player_Controller* z = sides.RandomZombie()) Follow = z;
      return;
    }
    Player_Controller* survivor = sides.RandomSurvivor();
    Follow = survivor;
    if (!survivor || !survivor->Secret) return;
    zombieFirst = sides.Survivors() < 2;
  }
  if (Player_Controller* z = sides.RandomZombie()) {
    Follow = z;
  } else if (Player_Controller* survivor = sides.RandomSurvivor()) {
    Follow = survivor;
    if (survivor->Secret) ftime = kSecretSeconds;
  }
}

void CameraControll::CameraWake() {
  // Stopping the running routine first keeps two punch-ins from overlapping.
  StopRoutine("Wake");
  StartRoutine("Wake", Wake());
}

engine::Routine CameraControll::Wake() {
  for (int i = 0; i < kPunches; ++i) {
    engine::Vec3 now = gameObject().Position();
    // At the default farz this sets z to 1.5 - 9 = -7.5; between punches FollowTarget eases it
    // back out.
    gameObject().SetPosition({now.x, now.y, kPunch - farz});
    co_await engine::WaitSeconds(kPunchSeconds);
  }
}

const engine::MethodTable& CameraControll::Methods() const {
  static const engine::MethodTable table =
      engine::MethodTable::Of<CameraControll>().Add("ALUpdate", &CameraControll::ALUpdate);
  return table;
}

void CameraControll::ShowSky(int materialIndex) {
  if (!Sky || materialIndex < 0 || static_cast<size_t>(materialIndex) >= SkyMatarial.size()) return;
  Sky->material = SkyMatarial[static_cast<size_t>(materialIndex)];
}
