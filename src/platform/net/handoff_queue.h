#pragma once
// A queue between threads that moves whole batches: a producer appends a batch under one
// lock, the consumer takes every batch at once. It counts what it holds, so that a producer
// can see it is full and hold back; nobody ever blocks on a full queue, so no two threads
// can end up waiting on each other.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace network {

template <class T>
class HandoffQueue {
 public:
  HandoffQueue(size_t mostItems, size_t mostBytes) : mostItems_(mostItems), mostBytes_(mostBytes) {}

  // Appends a batch of `items` and `bytes` in all, and wakes a waiting consumer once the queue
  // holds what it waits for.
  void Push(T batch, size_t items, size_t bytes) {
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batches_.push_back(std::move(batch));
      wake = Add(items, bytes);
    }
    if (wake) ready_.notify_one();
  }

  // Appends the batches, of `items` and `bytes` in all, with one wake-up at most; leaves
  // `batches` empty.
  void PushAll(std::vector<T>& batches, size_t items, size_t bytes) {
    if (batches.empty()) return;
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (T& batch : batches) batches_.push_back(std::move(batch));
      wake = Add(items, bytes);
    }
    batches.clear();
    if (wake) ready_.notify_one();
  }

  // Every batch held, at once; none when nothing is.
  std::vector<T> Take() { return Wait(0); }

  // Every batch held, waiting up to `seconds` for `atLeast` items (the first batch, with 0 or
  // 1): a consumer that cannot act on what comes before a time is not woken for every batch
  // meanwhile.
  std::vector<T> Wait(double seconds, size_t atLeast = 1) {
    std::vector<T> out;
    std::unique_lock<std::mutex> lock(mutex_);
    if (seconds > 0) {
      wakeAt_ = std::max<size_t>(1, atLeast);
      ready_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !batches_.empty() && Enough(); });
      wakeAt_ = 1;
    }
    out.swap(batches_);
    items_ = bytes_ = 0;
    return out;
  }

  bool Full() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_ >= mostItems_ || bytes_ >= mostBytes_;
  }

 private:
  // Under the lock: true when the consumer is to be woken.
  bool Add(size_t items, size_t bytes) {
    items_ += items;
    bytes_ += bytes;
    return Enough();
  }
  bool Enough() const { return wakeAt_ <= 1 || items_ >= wakeAt_; }

  const size_t mostItems_;
  const size_t mostBytes_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<T> batches_;
  size_t items_ = 0;
  size_t bytes_ = 0;
  size_t wakeAt_ = 1;  // items the waiting consumer waits for
};

}  // namespace network
