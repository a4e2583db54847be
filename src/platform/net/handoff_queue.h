#pragma once
// A queue between threads that moves whole batches: a producer appends a batch under one
// lock, the consumer takes everything at once. It counts what it holds, so that a producer
// can see it is full and hold back; nobody ever blocks on a full queue, so no two threads
// can end up waiting on each other.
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

  // Appends the batch (which is left empty) of `bytes` in all, and wakes a waiting consumer.
  void Push(std::vector<T>& batch, size_t bytes) {
    if (batch.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (items_.empty()) items_.swap(batch);
      else items_.insert(items_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
      bytes_ += bytes;
    }
    batch.clear();
    ready_.notify_one();
  }

  // Everything held, at once; empty when nothing is.
  std::vector<T> Take() { return Wait(0); }

  // Everything held, waiting up to `waitMs` for the first item.
  std::vector<T> Wait(int waitMs) {
    std::vector<T> out;
    std::unique_lock<std::mutex> lock(mutex_);
    if (waitMs > 0) ready_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !items_.empty(); });
    out.swap(items_);
    bytes_ = 0;
    return out;
  }

  bool Full() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size() >= mostItems_ || bytes_ >= mostBytes_;
  }

 private:
  const size_t mostItems_;
  const size_t mostBytes_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<T> items_;
  size_t bytes_ = 0;
};

}  // namespace network
