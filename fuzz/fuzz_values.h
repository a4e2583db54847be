#pragma once
// Values drawn from a fuzz input, of every type that travels in creation data and calls:
// the targets that play the role of a peer build their messages from them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "platform/engine.h"

namespace fuzzing {

// A float that is now and then one no sender should send (NaN, infinities, huge).
inline float DrawFloat(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return std::nanf("");
    case 1:
      return in.ConsumeBool() ? INFINITY : -INFINITY;
    case 2:
      return in.ConsumeBool() ? 3.4e38f : -3.4e38f;
    default:
      return in.ConsumeFloatingPointInRange<float>(-1000, 1000);
  }
}

inline engine::Vec3 DrawVec3(FuzzedDataProvider& in) { return {DrawFloat(in), DrawFloat(in), DrawFloat(in)}; }

inline engine::Value DrawValue(FuzzedDataProvider& in, int depth = 0) {
  switch (in.ConsumeIntegralInRange(0, depth < 2 ? 7 : 6)) {
    case 0:
      return {};
    case 1:
      return in.ConsumeBool();
    case 2:
      return in.ConsumeIntegral<int>();
    case 3:
      return in.ConsumeBool() ? in.ConsumeIntegralInRange(-3, 30) : in.ConsumeIntegral<int>();
    case 4:
      return DrawFloat(in);
    case 5:
      return in.ConsumeRandomLengthString(48);
    case 6:
      return DrawVec3(in);
    default: {
      engine::ValueList list;
      for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) list.push_back(DrawValue(in, depth + 1));
      return list;
    }
  }
}

inline engine::ValueList DrawValues(FuzzedDataProvider& in, size_t most) {
  engine::ValueList values;
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, most); n > 0; --n) values.push_back(DrawValue(in));
  return values;
}

}  // namespace fuzzing
