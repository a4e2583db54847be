#pragma once
// The random draws of the round (the draw of sides, bots, reward factors) behind one small
// interface, so that tests can script them.
#include "platform/engine.h"

namespace match {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float RangeFloat(float min, float max) = 0;  // both bounds included
  virtual int RangeInt(int min, int max) = 0;          // both bounds included
};

// The world's seeded generator.
class WorldRandom : public RandomSource {
 public:
  explicit WorldRandom(engine::Random& rng) : rng_(rng) {}
  float RangeFloat(float min, float max) override { return rng_.Range(min, max); }
  int RangeInt(int min, int max) override { return rng_.RangeInclusive(min, max); }

 private:
  engine::Random& rng_;
};

}  // namespace match
