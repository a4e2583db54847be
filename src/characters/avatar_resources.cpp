/*
 * Turns empty root objects into avatars and add-ons through builders registered with the world.
 * RegisterAvatarResources sets up the collision layers and exit behaviours, then registers a
 * builder for each side and one for the grab add-on; the bot add-on comes in through
 * RegisterCombatResources. BuildAvatar creates Player_Controller first, because the body, look and
 * sensor steps store pointers to their new parts in it. Those parts sit on the same root or on its
 * children.
 */
#include "characters/avatar_resources.h"

#include "characters/animation_exits.h"
#include "characters/animator_view.h"
#include "characters/combat_resources.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "characters/player_land_checker.h"
#include "characters/player_motion.h"
#include "characters/player_position.h"
#include "characters/player_zombie.h"
#include "looks/skin_loader.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "ui/name_tag_view.h"
#include "ui/name_text_3d.h"
#include "world/stage_resources.h"

namespace {

constexpr const char* kZombieSoundClip = "Sound/ZombieAttackStartSound";
constexpr float kMass = 1;
// Half of 1.8 puts the centre 0.9 above the root, so the capsule's lower end lies at the root's
// origin, which is foot level.
const engine::Vec3 kBodyCentre{0, kAvatarHeight / 2, 0};

void RegisterLayers(engine::World& world) {
  engine::Physics& physics = engine::PhysicsOf(world);
  physics.SetLayerName(kPlayerLayer, kPlayerLayerName);
  physics.SetLayerName(kAvatarFootLayer, kAvatarFootLayerName);
  physics.SetLayerName(kLandSensorLayer, kLandSensorLayerName);
  for (int layer = 0; layer < engine::kLayerCount; ++layer) {
    // The last argument is true for a pair that must not meet. The foot therefore keeps only the
    // land and stage edge layers, and the sensor below keeps only land.
    physics.IgnoreLayerCollision(kAvatarFootLayer, layer, layer != kLandLayer && layer != kStageEdgeLayer);
    physics.IgnoreLayerCollision(kLandSensorLayer, layer, layer != kLandLayer);
  }
}

engine::GameObject& Part(engine::GameObject& root, const char* name, int layer, engine::Vec3 at = {}) {
  engine::GameObject& part = root.world().CreateObject(name, &root);
  part.SetLayer(layer);
  part.SetLocalPosition(at);
  return part;
}

void BuildBody(engine::GameObject& root, Player_Controller& pc) {
  root.SetLayer(kPlayerLayer);
  root.SetTag(kPlayerTag);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetMass(kMass);
  body.SetFreezeRotation(true);
  pc.rb = &body;
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.SetHeight(kAvatarHeight);
  capsule.SetRadius(kAvatarRadius);
  capsule.SetCenter(kBodyCentre);
  pc.CC = &capsule;
  engine::GameObject& foot = Part(root, "Foot", kAvatarFootLayer);
  auto& sole = foot.AddComponent<engine::SphereCollider>();
  sole.SetRadius(kAvatarFootRadius);
  // Raised by its own radius, the sphere ends at the root's origin, level with the bottom of the
  // capsule.
  sole.SetCenter({0, kAvatarFootRadius, 0});
}

void BuildSensors(engine::GameObject& root, Player_Controller& pc) {
  engine::GameObject& land = Part(root, "Land", kLandSensorLayer);
  auto& ground = land.AddComponent<engine::BoxCollider>();
  ground.SetTrigger(true);
  // Centred on the feet, the box reaches 0.1 above and 0.1 below them. Its 0.35 width stays within
  // the capsule's 0.7, so a wall touching the capsule's side is not felt as ground.
  ground.SetSize({kAvatarRadius, 0.2f, kAvatarRadius});
  pc.Land = &land.AddComponent<Player_LandChecker>();
  engine::GameObject& motion = Part(root, "MotionChecker", kPlayerLayer);
  auto& ladder = motion.AddComponent<engine::BoxCollider>();
  ladder.SetTrigger(true);
  // 0.8 of the height is 1.44, which around the body centre spans 0.18 to 1.62 above the feet and
  // so keeps the box clear of the floor.
  ladder.SetSize({kAvatarRadius * 2, kAvatarHeight * 0.8f, kAvatarRadius * 2});
  ladder.SetCenter(kBodyCentre);
  pc.MotionChecker = &ladder;
  motion.AddComponent<Player_Motion>().PC = &pc;
}

void BuildLook(engine::GameObject& root, Player_Controller& pc, bool zombie) {
  auto& animator = root.AddComponent<animation::Animator>();
  animator.SetController(
      animation::LibraryOf(root.world()).FindController(zombie ? kZombieController : kHumanController));
  pc.ani = &animator;
  root.AddComponent<AnimatorView>().ani = &animator;
  auto& skins = root.AddComponent<SkinLoader>();
  skins.ani = &animator;
  skins.Skin = &Part(root, "Skin", root.Layer());
  pc.skinLoader = &skins;
  engine::GameObject& tag = Part(root, "NameText", root.Layer(), {0, kNameTagHeight, 0});
  pc.NameText = &tag.AddComponent<NameText3D>();
  DrawNameTag(*pc.NameText);
}

void BuildAvatar(engine::GameObject& root, bool zombie) {
  root.AddComponent<network::NetworkView>();
  auto& pc = root.AddComponent<Player_Controller>();
  BuildBody(root, pc);
  root.AddComponent<render::PoseInterpolation>();
  auto& hp = root.AddComponent<Player_HP>();
  hp.PC = &pc;
  pc.HP = &hp;
  auto& stream = root.AddComponent<Player_Position>();
  stream.PC = &pc;
  pc.Position = &stream;
  // The avatar's own sound pool starts with one source.
  root.AddComponent<audio::Source>().playOnStart = false;
  // Must follow BuildBody: the skin, the name tag and the zombie parts copy the root's layer at
  // the moment they are created.
  BuildLook(root, pc, zombie);
  BuildSensors(root, pc);
  if (!zombie) return;
  engine::GameObject& voice = Part(root, "ZombieSound", root.Layer(), kBodyCentre);
  auto& sound = voice.AddComponent<audio::Source>();
  sound.playOnStart = false;
  sound.spatialBlend = 1;
  sound.clip = audio::MixerOf(root.world()).LoadClip(kZombieSoundClip);
  pc.ZombieSound = &sound;
  pc.Zombiejewel = &Part(root, "Zombiejewel", root.Layer(), {0, kNameTagHeight + 0.3f, 0});
}

void BuildGrabAddOn(engine::GameObject& root) {
  root.SetLayer(kPlayerLayer);
  auto& grab = root.AddComponent<Player_Zombie>();
  auto& sensor = root.AddComponent<engine::BoxCollider>();
  sensor.SetTrigger(true);
  // The box is 1.05 wide against the capsule's 0.7, so it reaches 0.175 past the body on each
  // side.
  sensor.SetSize({kAvatarRadius * 3, kAvatarHeight, kAvatarRadius * 3});
  sensor.SetCenter(kBodyCentre);
  grab.Trigger = &sensor;
}

}  // namespace

void RegisterAvatarResources(engine::World& world) {
  RegisterLayers(world);
  RegisterAnimationExits(animation::LibraryOf(world));
  world.RegisterPrefab(Player_Controller::kHumanPath, [](engine::GameObject& root) { BuildAvatar(root, false); });
  world.RegisterPrefab(Player_Controller::kZombiePath, [](engine::GameObject& root) { BuildAvatar(root, true); });
  world.RegisterPrefab(Player_Controller::kAddZombiePath, BuildGrabAddOn);
  RegisterCombatResources(world);
}
