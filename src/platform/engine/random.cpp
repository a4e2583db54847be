/*
 * Turns one 64-bit seed into a repeatable stream of integers and floats; each draw goes through
 * NextU64 and advances the shared state, so the order of calls decides the values.
 */
#include "platform/engine/random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextU64() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// Rejection sampling keeps every value equally likely.
uint64_t Random::UniformBelow(uint64_t bound) {
  // With bound 10 the limit is 2^64 - 6, so the top six raw values are drawn again. The bound must
  // not be zero; both callers pass at least 1.
  uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return r % bound;
}

int Random::Range(int min, int maxExclusive) {
  // An empty range returns without a draw and leaves the sequence where it was.
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(UniformBelow(span)));
}

int Random::RangeInclusive(int min, int max) {
  if (max < min) return min;
  // Widened before subtracting: the full int range holds 2^32 values, too many for 32 bits.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<int64_t>(UniformBelow(span)));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 so that both 0 and 1 can be drawn.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
