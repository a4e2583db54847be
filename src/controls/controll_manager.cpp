/*
 * Turns the stick into the local avatar's motion, one physics step at a time, and runs down the
 * cooldowns that the jump, item and emoticon actions set and test. The avatar's motionType is the
 * shared state: Ground and Sit write it, and GravityState turns it into an animator number and a
 * gravity switch. An active ActionCounter object marks a timed action as running. setJoystic picks
 * the button panel for a side and resets the fills, camera pull-back and item speed.
 */
#include "controls/controll_manager.h"

#include "controls/avatar_parts.h"
#include "controls/camera_controll.h"
#include "controls/movement_rules.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "platform/input.h"
#include "ui/ui_manager.h"
#include "world/item_manager.h"
#include "world/item_resources.h"

namespace {

void SetFill(const engine::Ref<widgets::Sprite>& sprite, float fill) {
  if (sprite) sprite->SetFillAmount(fill);
}

void SetSlotFills(float fill) {
  if (ItemManager* items = MainManager::Get(&MainManager::Item))
    for (auto& slot : items->SlotTexture) SetFill(slot, fill);
}

float SquaredLength(engine::Vec3 v) { return engine::Vec3::Dot(v, v); }

}  // namespace

// Looked up at each use, as the avatar can be destroyed between calls; callers must expect null.
Player_Controller* ControllManager::Avatar() const {
  engine::GameObject* avatar = PC.Get();
  return avatar ? avatar->GetComponent<Player_Controller>() : nullptr;
}

void ControllManager::Start() {
  // The stick and the buttons are held with two fingers at once.
  input::Input& in = input::Current();
  in.SetMultiTouchEnabled(true);
  // One hundredth of the screen width: on 1920 pixels a tap may wander just under 19.2 pixels.
  pickRange = static_cast<float>(in.ScreenWidth()) / 100;
  if (itemPickLayer == 0) itemPickLayer = engine::PhysicsOf(world()).GetMask({kItemLayerName});
}

// The jump and emoticon waits run on without a living avatar, while the item wait and the boost
// stand still. GravityState comes before Ground, so a fall found in this step reaches the animator
// in the next.
void ControllManager::FixedUpdate() {
  float dt = static_cast<float>(world().DeltaTime());
  engine::Vec2 stick = input::Current().Stick();
  if (stick.x * stick.x + stick.y * stick.y > 0) Move(stick.x, stick.y);
  CountDownCooldowns(dt);
  Player_Controller* pc = Avatar();
  if (!pc || !pc->Alive) return;
  Drag(*pc, dt);
  GravityState();
  Ground(*pc, dt);
  CountDownItemAndBoost(dt);
}

void ControllManager::CountDownCooldowns(float dt) {
  if (EmoticonTime > 0) {
    EmoticonTime -= dt;
    SetFill(EmoticonFill, EmoticonTime > 0 ? EmoticonTime * kEmoticonFillScale : 0);
  }
  if (JumprestTime > 0) JumprestTime -= dt;
  RoundState* round = CurrentRound();
  bool ready = JumprestTime <= 0;
  if (round && round->LocalSide() == PlayerTeam::Zombie) {
    // Measured against the full rest, so a zombie jump in the final minute, with 0.8 of that rest,
    // starts at about 0.2 rather than 0. The fill climbs toward 1 and drops to 0 once the jump is
    // ready.
    float fill = ready ? 0 : 1 - JumprestTime / StaticManager::Zombie_Jump_Rest_Time;
    SetFill(ZombieJumpFill, fill);
    SetFill(ZombieUpJumpFill, fill);
  } else {
    SetFill(HumanJumpFill, ready ? 0 : 1 - JumprestTime / StaticManager::Human_Jump_Rest_Time);
  }
}

void ControllManager::Drag(Player_Controller& pc, float dt) {
  engine::Rigidbody* body = controls::BodyOf(pc);
  if (!body) return;
  bool ladder = pc.motionType == AvatarMotion::Ladder;
  auto drag = [&](engine::Vec3 v) {
    // Height is damped only on a ladder, where gravity is off; elsewhere it would slow jumps and
    // falls. With v = (4, 3, 0) and kDrag * dt at 0.1 the push is (-0.4, 0, 0), on a ladder (-0.4,
    // -0.3, 0).
    controls::Push(pc, engine::Vec3{v.x, ladder ? v.y : 0, v.z} * (-movement::kDrag * dt));
  };
  engine::Vec3 v = body->Velocity();
  pc.Velocity = v;
  float q = SquaredLength(v);
  if (q > 0) {
    drag(v);
    // Pushes wait for the step: this reads the same velocity, so fast avatars get it twice.
    engine::Vec3 again = body->Velocity();
    if (SquaredLength(again) > movement::kDoubleDragSpeedSq) drag(again);
  }
  animation::Animator* ani = controls::AnimatorOf(pc);
  // q includes the vertical speed, so an avatar dropping straight down at speed is not taken for
  // standing.
  if (q < movement::kStandingSpeedSq && ani && ani->GetFloat("Speed") != 0)
    ani->SetFloat("Speed", movement::StandingSpeedParameter(controls::IsZombie(pc), controls::HealthOf(pc)));
}

void ControllManager::Ground(Player_Controller& pc, float dt) {
  if (controls::OnGround(pc) || pc.motionType == AvatarMotion::Ladder) {
    // Only Fall is cleared; sitting and climbing last until something else ends them.
    if (pc.motionType == AvatarMotion::Fall) pc.motionType = AvatarMotion::none;
    FallChktime = 0;
    return;
  }
  FallChktime += dt;
  animation::Animator* ani = controls::AnimatorOf(pc);
  bool jumping = ani && ani->GetBool("Jump");
  // This ends sitting as well: a sitting avatar that loses the ground for long enough falls.
  if (FallChktime > movement::kFallAfter && pc.motionType != AvatarMotion::Fall && !jumping)
    pc.motionType = AvatarMotion::Fall;
}

void ControllManager::CountDownItemAndBoost(float dt) {
  if (reItemtime > 0) {
    SetSlotFills(1 - kItemFillScale * reItemtime);
    reItemtime -= dt;
  }
  if (AddSpeed > 0) AddSpeed -= dt;
}

// The ladder is the one motion without gravity, so changing to any other motion type is enough to
// bring it back. Values are written only when they differ.
void ControllManager::GravityState() {
  Player_Controller* pc = Avatar();
  if (!pc) return;
  int parameter = 0;
  bool gravity = true;
  switch (pc->motionType) {
    case AvatarMotion::Sit:
      parameter = 2;
      break;
    case AvatarMotion::Ladder:
      parameter = 1, gravity = false;
      break;
    case AvatarMotion::Fall:
      parameter = -1;
      break;
    case AvatarMotion::none:
      break;
  }
  animation::Animator* ani = controls::AnimatorOf(*pc);
  if (ani && ani->GetInteger("MotionType") != parameter) ani->SetInteger("MotionType", parameter);
  engine::Rigidbody* body = controls::BodyOf(*pc);
  if (body && body->UseGravity() != gravity) body->SetUseGravity(gravity);
}

bool ControllManager::ActionRunning() const { return ActionCounter && ActionCounter->ActiveSelf(); }

// Types other than the two side panels hide the HP display and keep the camera's last height and
// distance.
void ControllManager::setJoystic(int type) {
  JoysticMode = type;
  engine::SetActive(HumanButtons, type == kHumanPanel);
  engine::SetActive(ZombieButtons, type == kZombiePanel);
  engine::SetActive(SpectorButtons, type == kSpectorPanel);
  MainManager* mm = MainManager::MM();
  CameraControll* camera = mm ? mm->Camera.Get() : nullptr;
  if (type != kHumanPanel && type != kZombiePanel && mm && mm->UI) engine::SetActive(mm->UI->HP, false);
  if (camera && type == kHumanPanel) {
    camera->fary = StaticManager::Human_Camera_fary;
    camera->farz = StaticManager::Human_Camera_farz;
  } else if (camera && type == kZombiePanel) {
    camera->fary = StaticManager::Zombie_Camera_fary;
    camera->farz = StaticManager::Zombie_Camera_farz;
  }
  SetFill(HumanJumpFill, 0);
  SetFill(ZombieJumpFill, 0);
  SetFill(ZombieUpJumpFill, 0);
  // Item slots are ready when full, the jump buttons when empty.
  SetSlotFills(1);
  if (camera) camera->AddZ = 0;
  ZombieItemSpeed = 0;
}

const engine::MethodTable& ControllManager::Methods() const {
  // Names passed to Invoke, such as Jump2 or EmoDes, must match an entry here exactly.
  static const engine::MethodTable table = engine::MethodTable::Of<ControllManager>()
                                               .Add("Jump", &ControllManager::Jump)
                                               .Add("UpJump", &ControllManager::UpJump)
                                               .Add("Sit", &ControllManager::Sit)
                                               .Add("Jump2", &ControllManager::Jump2)
                                               .Add("ZombieJump2", &ControllManager::ZombieJump2)
                                               .Add("SitActive", &ControllManager::SitActive)
                                               .Add("ItemUse1", &ControllManager::ItemUse1)
                                               .Add("ItemUse2", &ControllManager::ItemUse2)
                                               .Add("ItemReload", &ControllManager::ItemReload)
                                               .Add("EmoticonOpen", &ControllManager::EmoticonOpen)
                                               .Add("EmoDes", &ControllManager::EmoDes)
                                               .Add("sendEmo", &ControllManager::sendEmo)
                                               .Add("CameraFollow", &ControllManager::CameraFollow);
  return table;
}
