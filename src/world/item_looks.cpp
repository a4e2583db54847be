#include "world/item_looks.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using render::Color;

// The glow's opacity: enough to light the item up against any stage colour.
constexpr float kGlowAlpha = 0.45f;

GameObject& Part(GameObject& parent, const char* name, Vec3 at, engine::Quat turn = {}) {
  GameObject& o = parent.world().CreateObject(name, &parent);
  o.SetLocalPosition(at);
  o.SetLocalRotation(turn);
  return o;
}

void Box(GameObject& parent, const char* name, Vec3 at, Vec3 size, Color color, engine::Quat turn = {}) {
  auto& mesh = Part(parent, name, at, turn).AddComponent<render::MeshRenderer>();
  mesh.SetBox(size);
  mesh.SetColor(color);
}

void Ball(GameObject& parent, const char* name, Vec3 at, float radius, Color color) {
  auto& mesh = Part(parent, name, at).AddComponent<render::MeshRenderer>();
  mesh.SetSphere(radius);
  mesh.SetColor(color);
}

void Capsule(GameObject& parent, const char* name, Vec3 at, float radius, float height, Color color) {
  auto& mesh = Part(parent, name, at).AddComponent<render::MeshRenderer>();
  mesh.SetCapsule(radius, height);
  mesh.SetColor(color);
}

// A soft disc of the item's colour behind the model, facing the camera.
void Glow(GameObject& root, Color color, float size) {
  auto& glow = Part(root, "Glow", {0, 0, 0.05f}).AddComponent<render::Billboard>();
  glow.round = true;
  glow.width = glow.height = size;
  glow.color = {color.r, color.g, color.b, kGlowAlpha};
}

// Models are drawn larger than the item's trigger, so that they read from across the stage.
constexpr float kModelScale = 1.4f;

// The moving part of a look: the models hang under it.
GameObject& Model(GameObject& root) {
  GameObject& model = Part(root, "Model", {});
  model.SetLocalScale({kModelScale, kModelScale, kModelScale});
  model.AddComponent<FloatingLook>();
  return model;
}

// A white kit with a red cross; the strong heal is larger, green, with a white cross (not
// gold: the ladders are).
void HealKit(GameObject& model, bool strong) {
  float s = strong ? 1.25f : 1;
  Color body = strong ? Color{0.15f, 0.72f, 0.3f, 1} : Color{0.96f, 0.96f, 0.96f, 1};
  Color cross = strong ? Color{0.97f, 0.97f, 0.97f, 1} : Color{0.9f, 0.1f, 0.1f, 1};
  Box(model, "Kit", {}, {0.46f * s, 0.34f * s, 0.2f * s}, body);
  // On both broad faces, so that the turning kit shows its cross from the side view.
  for (float face : {-1.0f, 1.0f}) {
    float z = face * 0.105f * s;
    Box(model, "CrossBar", {0, 0, z}, {0.28f * s, 0.08f * s, 0.01f}, cross);
    Box(model, "CrossPost", {0, 0, z}, {0.08f * s, 0.24f * s, 0.01f}, cross);
  }
}

// A round bottle with a neck and a stopper: grey glass for smoke, red glass with a burning
// rag for fire.
void Bottle(GameObject& model, bool fire) {
  Color glass = fire ? Color{0.85f, 0.18f, 0.08f, 1} : Color{0.55f, 0.58f, 0.64f, 1};
  Ball(model, "Body", {0, -0.06f, 0}, 0.17f, glass);
  Capsule(model, "Neck", {0, 0.14f, 0}, 0.05f, 0.2f, glass);
  if (fire) {
    Ball(model, "Rag", {0, 0.27f, 0}, 0.06f, {1, 0.72f, 0.1f, 1});
  } else {
    Box(model, "Stopper", {0, 0.25f, 0}, {0.08f, 0.06f, 0.08f}, {0.45f, 0.3f, 0.18f, 1});
  }
}

constexpr Color kFloorGlow[] = {
    {1, 0.4f, 0.4f, 1},       // heal
    {0.35f, 1, 0.45f, 1},     // strong heal
    {0.8f, 0.85f, 0.95f, 1},  // smoke
    {1, 0.5f, 0.1f, 1},       // fire
};

// A dark body with a big lens, like a camera.
void CameraPickup(GameObject& model) {
  Box(model, "Body", {}, {0.44f, 0.28f, 0.22f}, {0.15f, 0.45f, 0.9f, 1});
  Ball(model, "Lens", {0, 0, -0.12f}, 0.1f, {0.1f, 0.1f, 0.12f, 1});
  Ball(model, "LensBack", {0, 0, 0.12f}, 0.1f, {0.1f, 0.1f, 0.12f, 1});
  Box(model, "Flash", {0.13f, 0.18f, 0}, {0.1f, 0.08f, 0.1f}, {0.9f, 0.92f, 1, 1});
}

// A yellow arrow pointing up.
void ArrowPickup(GameObject& model) {
  Color yellow{1, 0.85f, 0.1f, 1};
  Box(model, "Shaft", {0, -0.08f, 0}, {0.1f, 0.3f, 0.1f}, yellow);
  Box(model, "HeadLeft", {-0.07f, 0.1f, 0}, {0.07f, 0.22f, 0.1f}, yellow, engine::Quat::Euler(0, 0, -45));
  Box(model, "HeadRight", {0.07f, 0.1f, 0}, {0.07f, 0.22f, 0.1f}, yellow, engine::Quat::Euler(0, 0, 45));
}

// Two green chevrons pointing forward: speed.
void SpeedPickup(GameObject& model) {
  Color green{0.3f, 1, 0.3f, 1};
  for (float x : {-0.1f, 0.1f}) {
    Box(model, "Upper", {x, 0.07f, 0}, {0.07f, 0.2f, 0.1f}, green, engine::Quat::Euler(0, 0, 40));
    Box(model, "Lower", {x, -0.07f, 0}, {0.07f, 0.2f, 0.1f}, green, engine::Quat::Euler(0, 0, -40));
  }
}

constexpr Color kPickupGlow[] = {
    {0.3f, 0.6f, 1, 1},  // camera
    {1, 0.9f, 0.2f, 1},  // arrow
    {0.3f, 1, 0.3f, 1},  // speed-up
};

}  // namespace

void DrawFloorItem(GameObject& root, int kind) {
  if (kind < 0 || kind > 3) return;
  Glow(root, kFloorGlow[kind], 1.2f);
  GameObject& model = Model(root);
  if (kind <= 1)
    HealKit(model, kind == 1);
  else
    Bottle(model, kind == 3);
}

void DrawZombiePlaceholder(GameObject& root) {
  Glow(root, {0.6f, 0.6f, 0.6f, 1}, 1.1f);
  GameObject& model = Model(root);
  Box(model, "Crate", {}, {0.4f, 0.4f, 0.4f}, {0.45f, 0.42f, 0.38f, 1});
  Box(model, "Band", {}, {0.42f, 0.08f, 0.42f}, {0.3f, 0.28f, 0.25f, 1});
}

void DrawZombiePickup(GameObject& root, int kind) {
  if (kind < 0 || kind > 2) return;
  Glow(root, kPickupGlow[kind], 1.2f);
  GameObject& model = Model(root);
  if (kind == 0)
    CameraPickup(model);
  else if (kind == 1)
    ArrowPickup(model);
  else
    SpeedPickup(model);
}

void DrawSurvivorArrow(GameObject& root) {
  Color red{1, 0.25f, 0.15f, 1};
  Box(root, "Shaft", {0, 0, -0.05f}, {0.06f, 0.06f, 0.3f}, red);
  Box(root, "HeadLeft", {-0.05f, 0, 0.13f}, {0.04f, 0.06f, 0.16f}, red, engine::Quat::Euler(0, -35, 0));
  Box(root, "HeadRight", {0.05f, 0, 0.13f}, {0.04f, 0.06f, 0.16f}, red, engine::Quat::Euler(0, 35, 0));
}

DrawnReach MeasureDrawnLook(const GameObject& root) {
  DrawnReach reach{0, 1e9f, -1e9f};
  auto add = [&](Vec3 p, float around) {
    reach.radius = std::max(reach.radius, std::hypot(p.x, p.z) + around);
    reach.low = std::min(reach.low, p.y);
    reach.high = std::max(reach.high, p.y);
  };
  for (const render::MeshRenderer* part : root.GetComponentsInChildren<render::MeshRenderer>()) {
    const GameObject& o = part->gameObject();
    auto inRoot = [&](Vec3 p) { return root.InverseTransformPoint(o.TransformPoint(p)); };
    Vec3 half = part->Size() * 0.5f;
    if (part->GetShape() == render::MeshRenderer::Shape::Box) {
      for (float x : {-half.x, half.x})
        for (float y : {-half.y, half.y})
          for (float z : {-half.z, half.z}) add(inRoot({x, y, z}), 0);
      continue;
    }
    // Spheres and upright capsules: round about their own vertical axis.
    Vec3 middle = inRoot({});
    float around = (inRoot({half.x, 0, 0}) - middle).Length();
    add(inRoot({0, -half.y, 0}), around);
    add(inRoot({0, half.y, 0}), around);
  }
  if (reach.low > reach.high) return {};
  reach.low -= FloatingLook::kBobHeight;
  reach.high += FloatingLook::kBobHeight;
  return reach;
}

void FloatingLook::Start() {
  rest_ = gameObject().LocalPosition();
  startTime_ = world().Time();
}

void FloatingLook::Update() {
  float t = static_cast<float>(world().Time() - startTime_);
  gameObject().SetLocalPosition(rest_ + Vec3{0, kBobHeight * std::sin(kBobPerSecond * t), 0});
  gameObject().SetLocalRotation(engine::Quat::Euler(0, std::fmod(kTurnPerSecond * t, 360.0f), 0));
}
