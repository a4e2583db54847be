// The queue between the relay's threads: a consumer that waits for several items is woken by
// the batch that brings them, not by every batch before it.
#include "platform/net/handoff_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace network {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST(HandoffQueue, AConsumerWaitingForSeveralItemsSleepsUntilTheyAreThere) {
  HandoffQueue<int> queue(100, 1000);
  std::vector<int> taken;
  std::atomic<bool> done{false};
  std::thread consumer([&] {
    taken = queue.Wait(10.0, 3);
    done = true;
  });
  queue.Push(1, 1, 8);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(done) << "woken by one item of the three it waits for";
  auto pushed = Clock::now();
  queue.Push(2, 2, 8);
  while (!done && SecondsSince(pushed) < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_LT(SecondsSince(pushed), 1.0) << "not woken once the items were there";
  consumer.join();
  EXPECT_EQ(taken, (std::vector<int>{1, 2}));
  EXPECT_TRUE(queue.Take().empty());
}

// Fewer items than it waits for: the consumer still takes them when its time is up, and its
// next wait for any batch is woken by the first again.
TEST(HandoffQueue, AWaitThatTimesOutTakesWhatThereIs) {
  HandoffQueue<int> queue(100, 1000);
  queue.Push(7, 1, 8);
  auto start = Clock::now();
  EXPECT_EQ(queue.Wait(0.15, 64), (std::vector<int>{7}));
  EXPECT_GE(SecondsSince(start), 0.14);
  std::vector<int> next;
  std::thread consumer([&] { next = queue.Wait(10.0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto pushed = Clock::now();
  queue.Push(8, 1, 8);
  consumer.join();
  EXPECT_LT(SecondsSince(pushed), 1.0);
  EXPECT_EQ(next, (std::vector<int>{8}));
}

}  // namespace
}  // namespace network
