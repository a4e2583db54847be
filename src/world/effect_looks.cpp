/*
 * Builds the effects' looks by adding render components to the object passed in, or to a child
 * where a part needs its own position. The sprays are rows of settings that Spray copies into a
 * new ParticleEmitter, so changing a look mostly means changing its row. Emoticons take their text
 * and colour from one table, read through FaceOf.
 */
#include "world/effect_looks.h"

#include <array>
#include <string>

#include "platform/render.h"

namespace {

using engine::Vec3;
using render::Color;
using render::ParticleEmitter;

// How one spray looks: its emitter's settings.
struct SprayLook {
  int count;
  float lifetime;
  Vec3 spread, velocity;
  float startSize, endSize;
  Color startColor, endColor;
  // Rows that leave this out keep spraying; kHitBurst sets it to false and so ends by itself.
  bool loop = true;
};

// Adds a new emitter per call, so drawing twice on one object would double its spray. The seed is
// fixed by the caller, with a different number for each look.
void Spray(engine::GameObject& o, uint32_t seed, const SprayLook& look) {
  auto& spray = o.AddComponent<ParticleEmitter>();
  spray.seed = seed;
  spray.count = look.count;
  spray.lifetime = look.lifetime;
  spray.spread = look.spread;
  spray.velocity = look.velocity;
  spray.startSize = look.startSize;
  spray.endSize = look.endSize;
  spray.startColor = look.startColor;
  spray.endColor = look.endColor;
  spray.loop = look.loop;
}

// Particles, seconds each lives, half extents of the birth box, velocity, start and end size,
// start and end colour.
const SprayLook kFlames{28,    0.8f,  {0.75f, 0.05f, 0.6f},    {0, 1.3f, 0},
                        0.55f, 0.15f, {1, 0.78f, 0.2f, 0.95f}, {0.9f, 0.15f, 0.02f, 0.2f}};
const SprayLook kFireSmoke{10,   1.6f, {0.5f, 0.1f, 0.4f},         {0, 0.7f, 0},
                           0.4f, 0.9f, {0.3f, 0.28f, 0.26f, 0.5f}, {0.4f, 0.4f, 0.4f, 0}};
// The spread is in half extents: births fill a box 3.2 wide, 1.2 high and 0.4 deep. In its 3 s a
// particle drifts up 0.75, growing from 1.2 to 2.2 while it fades out.
const SprayLook kSmokeCloud{24,   3,    {1.6f, 0.6f, 0.2f},           {0, 0.25f, 0},
                            1.2f, 2.2f, {0.82f, 0.82f, 0.84f, 0.85f}, {0.75f, 0.75f, 0.78f, 0}};
const SprayLook kHitBurst{
    10, 0.45f, {0.25f, 0.25f, 0.1f}, {0, 0.8f, 0}, 0.3f, 0.05f, {1, 0.15f, 0.1f, 1}, {0.6f, 0, 0, 0}, /*loop=*/false};
const SprayLook kSpeedUpStreaks{16,    0.6f,  {0.45f, 0.8f, 0.2f},   {0, 0.9f, 0},
                                0.18f, 0.05f, {0.4f, 1, 0.3f, 0.9f}, {0.2f, 0.8f, 0.1f, 0}};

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
  // Numbers count from 1, indices from 0: 4 gives the last face, while 0, 5 or a negative number
  // gives the first instead of reading outside the table.
  return kFaces[number >= 1 && number <= static_cast<int>(kFaces.size()) ? number - 1 : 0];
}

}  // namespace

// The text is a string literal: it stays valid for the whole run and the caller must not free it.
const char* EmoticonFace(int number) { return FaceOf(number).text; }

void DrawFireArea(engine::GameObject& root) {
  Spray(root, 31, kFlames);

  // A child of its own lets the smoke start higher than the flames. These rise 0.8 s at 1.3 a
  // second, about 1.04, so the smoke at height 1 begins where they die out.
  engine::GameObject& above = root.world().CreateObject("Smoke", &root);
  above.SetLocalPosition({0, 1, 0});
  Spray(above, 32, kFireSmoke);
}

void DrawSmokeArea(engine::GameObject& root) { Spray(root, 41, kSmokeCloud); }

void DrawBottle(engine::GameObject& root, bool fire) {
  auto& ball = root.AddComponent<render::MeshRenderer>();
  ball.SetSphere(0.1f);
  ball.SetColor(fire ? Color{0.95f, 0.5f, 0.1f, 1} : Color{0.6f, 0.62f, 0.66f, 1});
}

void DrawHitEffect(engine::GameObject& root) { Spray(root, 51, kHitBurst); }

void DrawSpeedUpEffect(engine::GameObject& root) {
  // The streaks' half height is 0.8, so centred at height 1 they are born between 0.2 and 1.8
  // above the root.
  engine::GameObject& around = root.world().CreateObject("Streaks", &root);
  around.SetLocalPosition({0, 1, 0});  // around the avatar's middle
  Spray(around, 61, kSpeedUpStreaks);
}

void DrawEmoticon(engine::GameObject& root, int number) {
  // Looked up once, so that text, disc and sparkles agree even on the fallback: number 9 shows the
  // first face in the first face's colour.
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
  // Sparkles in the disc's colour.
  Spray(root, 70 + static_cast<uint32_t>(number),
        {6,
         0.9f,
         {0.45f, 0.3f, 0.05f},
         {0, 0.5f, 0},
         0.12f,
         0.02f,
         {face.disc.r, face.disc.g, face.disc.b, 1},
         {1, 1, 1, 0}});
}
