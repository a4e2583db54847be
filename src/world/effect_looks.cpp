#include "world/effect_looks.h"

#include <array>
#include <string>

#include "platform/render.h"

namespace {

using engine::Vec3;
using render::Color;
using render::ParticleEmitter;

ParticleEmitter& Spray(engine::GameObject& o, uint32_t seed) {
  auto& spray = o.AddComponent<ParticleEmitter>();
  spray.seed = seed;
  return spray;
}

struct Face {
  const char* text;
  Color disc;
};
// The panel's emoticons by number, from 1: a grin, tears, surprise, a heart.
constexpr std::array<Face, 4> kFaces{{{"^o^", {1, 0.85f, 0.2f, 0.95f}},
                                      {"T_T", {0.45f, 0.7f, 1, 0.95f}},
                                      {"!?", {1, 0.55f, 0.15f, 0.95f}},
                                      {"<3", {1, 0.4f, 0.6f, 0.95f}}}};

const Face& FaceOf(int number) {
  return kFaces[number >= 1 && number <= static_cast<int>(kFaces.size()) ? number - 1 : 0];
}

}  // namespace

const char* EmoticonFace(int number) { return FaceOf(number).text; }

void DrawFireArea(engine::GameObject& root) {
  ParticleEmitter& flames = Spray(root, 31);
  flames.count = 28;
  flames.lifetime = 0.8f;
  flames.spread = {0.75f, 0.05f, 0.6f};
  flames.velocity = {0, 1.3f, 0};
  flames.startSize = 0.55f;
  flames.endSize = 0.15f;
  flames.startColor = {1, 0.78f, 0.2f, 0.95f};
  flames.endColor = {0.9f, 0.15f, 0.02f, 0.2f};

  engine::GameObject& above = root.world().CreateObject("Smoke", &root);
  above.SetLocalPosition({0, 1, 0});
  ParticleEmitter& smoke = Spray(above, 32);
  smoke.count = 10;
  smoke.lifetime = 1.6f;
  smoke.spread = {0.5f, 0.1f, 0.4f};
  smoke.velocity = {0, 0.7f, 0};
  smoke.startSize = 0.4f;
  smoke.endSize = 0.9f;
  smoke.startColor = {0.3f, 0.28f, 0.26f, 0.5f};
  smoke.endColor = {0.4f, 0.4f, 0.4f, 0};
}

void DrawSmokeArea(engine::GameObject& root) {
  ParticleEmitter& cloud = Spray(root, 41);
  cloud.count = 24;
  cloud.lifetime = 3;
  cloud.spread = {1.6f, 0.6f, 0.2f};
  cloud.velocity = {0, 0.25f, 0};
  cloud.startSize = 1.2f;
  cloud.endSize = 2.2f;
  cloud.startColor = {0.82f, 0.82f, 0.84f, 0.85f};
  cloud.endColor = {0.75f, 0.75f, 0.78f, 0};
}

void DrawBottle(engine::GameObject& root, bool fire) {
  auto& ball = root.AddComponent<render::MeshRenderer>();
  ball.SetSphere(0.1f);
  ball.SetColor(fire ? Color{0.95f, 0.5f, 0.1f, 1} : Color{0.6f, 0.62f, 0.66f, 1});
}

void DrawHitEffect(engine::GameObject& root) {
  ParticleEmitter& burst = Spray(root, 51);
  burst.loop = false;
  burst.count = 10;
  burst.lifetime = 0.45f;
  burst.spread = {0.25f, 0.25f, 0.1f};
  burst.velocity = {0, 0.8f, 0};
  burst.startSize = 0.3f;
  burst.endSize = 0.05f;
  burst.startColor = {1, 0.15f, 0.1f, 1};
  burst.endColor = {0.6f, 0, 0, 0};
}

void DrawSpeedUpEffect(engine::GameObject& root) {
  engine::GameObject& around = root.world().CreateObject("Streaks", &root);
  around.SetLocalPosition({0, 1, 0});  // around the avatar's middle
  ParticleEmitter& streaks = Spray(around, 61);
  streaks.count = 16;
  streaks.lifetime = 0.6f;
  streaks.spread = {0.45f, 0.8f, 0.2f};
  streaks.velocity = {0, 0.9f, 0};
  streaks.startSize = 0.18f;
  streaks.endSize = 0.05f;
  streaks.startColor = {0.4f, 1, 0.3f, 0.9f};
  streaks.endColor = {0.2f, 0.8f, 0.1f, 0};
}

void DrawEmoticon(engine::GameObject& root, int number) {
  const Face& face = FaceOf(number);
  auto& disc = root.AddComponent<render::Billboard>();
  disc.round = true;
  disc.width = disc.height = 0.7f;
  disc.color = face.disc;
  engine::GameObject& label = root.world().CreateObject("Face", &root);
  auto& text = label.AddComponent<render::Billboard>();
  text.text = std::string("[202020]") + face.text + "[-]";
  text.height = 0.3f;
  // A little in front of the disc, towards the side view's camera.
  text.offset = {0, 0, -0.05f};
  ParticleEmitter& sparkles = Spray(root, 70 + static_cast<uint32_t>(number));
  sparkles.count = 6;
  sparkles.lifetime = 0.9f;
  sparkles.spread = {0.45f, 0.3f, 0.05f};
  sparkles.velocity = {0, 0.5f, 0};
  sparkles.startSize = 0.12f;
  sparkles.endSize = 0.02f;
  sparkles.startColor = {face.disc.r, face.disc.g, face.disc.b, 1};
  sparkles.endColor = {1, 1, 1, 0};
}
