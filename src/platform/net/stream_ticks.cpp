#include "platform/net/stream_ticks.h"

#include <cmath>
#include <cstdint>

namespace network {

// FNV-1a, stable across programs and platforms unlike std::hash, then a mix of all its bits
// into the high ones: FNV alone leaves names that differ in a digit or two ("room-1",
// "room-2") with nearly the same high bits.
double StreamPhase(std::string_view roomName, double interval) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : roomName) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  double fraction = static_cast<double>(hash >> 11) * 0x1p-53;  // [0, 1)
  return fraction * interval;
}

double NextStreamTick(double now, double interval, double phase) {
  double tick = (std::floor((now - phase) / interval) + 1) * interval + phase;
  // Rounding may land it on `now` itself (or a hair past): that tick is now's, not the next.
  return tick - now > interval * 1e-6 ? tick : tick + interval;
}

}  // namespace network
