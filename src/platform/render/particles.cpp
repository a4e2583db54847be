// Camera-facing particle sprays, computed from the emitter's clock (see platform/render.h).
#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace render {
namespace {

// A burst's particles are all born within this part of their lifetime.
constexpr float kBurstBirthShare = 0.15f;

// A number in [-1, 1] that depends only on the emitter, the particle and the axis: the same
// particle lands on the same spot in every frame.
float Scatter(uint32_t seed, int64_t particle, uint32_t axis) {
  uint64_t x = (static_cast<uint64_t>(seed) << 40) ^ (static_cast<uint64_t>(particle) * 0x9E3779B97F4A7C15ull) ^
               (axis * 0xBF58476D1CE4E5B9ull);
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  return static_cast<float>(x >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEmitter::Play() {
  emitting_ = true;
  time_ = 0;
}

void ParticleEmitter::Stop() {
  if (!emitting_) return;
  emitting_ = false;
  stoppedAt_ = time_;
}

void ParticleEmitter::Update() { time_ += world().DeltaTime(); }

std::vector<ParticleEmitter::Particle> ParticleEmitter::Alive() const {
  std::vector<Particle> alive;
  if (count <= 0 || lifetime <= 0) return alive;
  const double t = time_;
  const double lastBirth = emitting_ ? t : stoppedAt_;
  const double interval = (loop ? lifetime : lifetime * kBurstBirthShare) / count;
  const int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::floor((t - lifetime) / interval)) + 1);
  int64_t last = static_cast<int64_t>(std::floor(lastBirth / interval));
  if (!loop) last = std::min<int64_t>(last, count - 1);
  for (int64_t n = first; n <= last; ++n) {
    const double born = static_cast<double>(n) * interval;
    const float age = static_cast<float>((t - born) / lifetime);
    if (age < 0 || age >= 1) continue;
    Vec3 at{spread.x * Scatter(seed, n, 0), spread.y * Scatter(seed, n, 1), spread.z * Scatter(seed, n, 2)};
    // Each particle's drift varies a little, so a spray does not move as one sheet.
    float speed = 1 + 0.25f * Scatter(seed, n, 3);
    alive.push_back({at + velocity * (speed * age * lifetime), startSize + (endSize - startSize) * age,
                     Mix(startColor, endColor, age)});
  }
  return alive;
}

}  // namespace render
