// The state stream's ticks: a room's phase from its name, the next tick after a time.
#include "platform/net/stream_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace network {
namespace {

TEST(StreamTicks, TheRoomsOfARelaySpreadOverTheInterval) {
  constexpr double kInterval = 0.1;
  constexpr int kRooms = 400, kBuckets = 10;
  std::vector<int> buckets(kBuckets);
  for (int r = 0; r < kRooms; ++r) {
    std::string name = "room-" + std::to_string(r);
    double phase = StreamPhase(name, kInterval);
    ASSERT_GE(phase, 0);
    ASSERT_LT(phase, kInterval);
    EXPECT_EQ(phase, StreamPhase(name, kInterval));
    ++buckets[static_cast<size_t>(phase / kInterval * kBuckets)];
  }
  for (int count : buckets) EXPECT_NEAR(count, kRooms / kBuckets, 20);
  EXPECT_DOUBLE_EQ(StreamPhase("room-7", 0.05), StreamPhase("room-7", 0.1) / 2);  // a share of the interval
}

TEST(StreamTicks, TheNextTickIsTheFirstAfterNow) {
  struct Case {
    double now, interval, phase, next;
  };
  const std::vector<Case> cases = {
      {0, 0.1, 0.03, 0.03}, {0.03, 0.1, 0.03, 0.13},       {0.0299, 0.1, 0.03, 0.03},        {0.131, 0.1, 0.03, 0.23},
      {0.5, 0.1, 0, 0.6},   {3600.07, 0.1, 0.07, 3600.17}, {86400.05, 0.02, 0.01, 86400.07},
  };
  for (const Case& c : cases) {
    double next = NextStreamTick(c.now, c.interval, c.phase);
    EXPECT_NEAR(next, c.next, 1e-9) << "now " << c.now;
    EXPECT_GT(next, c.now) << "now " << c.now;
  }
  // From every tick on a long run, the next one is one interval on.
  for (double t = NextStreamTick(100000, 0.1, 0.042), end = t + 10; t < end;) {
    double next = NextStreamTick(t, 0.1, 0.042);
    ASSERT_NEAR(next - t, 0.1, 1e-6) << "at " << t;
    t = next;
  }
}

}  // namespace
}  // namespace network
