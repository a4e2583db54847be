#pragma once
// The world's seeded random generator. Same seed, same sequence, on every host.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // Half-open: min included, max excluded. Returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Both bounds included. Returns min when max < min.
  int RangeInclusive(int min, int max);
  // A float drawn from [min, max], both bounds included.
  float Range(float min, float max);
  // A float in [0, 1].
  float Value();

 private:
  uint64_t UniformBelow(uint64_t bound);
  uint64_t s_[4];
};

}  // namespace engine
