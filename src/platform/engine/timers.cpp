#include <algorithm>
#include <cmath>

#include "platform/engine/guarded.h"
#include "platform/engine/world.h"
#include "platform/engine/world_internal.h"

namespace engine {

using detail::Guarded;

namespace {
// Orders the timer heap: the earliest due time on top, then the earliest scheduled.
struct LaterTimer {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a->due > b->due || (a->due == b->due && a->id > b->id);
  }
};

// The first due time after `now` on the rhythm of `due` and `rate`: a repeating call that
// fell behind (a long frame, a period shorter than a frame) skips the calls it missed. A rate
// below the clock's precision at this time cannot move the due time past now, nor can the
// count of missed calls when it overflows: such a call comes again in the next frame.
double NextDue(double due, double rate, double now) {
  due += rate;
  if (due <= now + kEpsilon) due += (std::floor((now + kEpsilon - due) / rate) + 1) * rate;
  if (!(due > now + kEpsilon) || !std::isfinite(due)) due = std::nextafter(now + kEpsilon, HUGE_VAL);
  return due;
}

}  // namespace

void World::AddTimer(Component& c, const std::string& method, double delay, double rate) {
  int parameters = c.Methods().ParameterCount(method);
  if (parameters < 0) {
    LogWarning(c.gameObject().Name(), " has no method \"", method, "\" to call");
    return;
  }
  if (parameters > 0) {
    LogError(c.gameObject().Name(), ": \"", method, "\" takes parameters and cannot be called by a timer");
    return;
  }
  auto timer = std::make_unique<Timer>(
      Timer{nextId_++, &c, c.Token(), method, Time() + std::max(0.0, delay), rate > 0 ? rate : -1});
  // Scheduled from a timed call: it waits for the next frame's pass, so a call that schedules
  // itself cannot run again and again in one pass.
  if (inTimerPass_) {
    timersAdded_.push_back(std::move(timer));
    return;
  }
  timers_.push_back(std::move(timer));
  std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
}

void World::CancelTimers(const Component& c, const std::string* method) {
  auto matches = [&](const std::unique_ptr<Timer>& t) { return t->owner == &c && (!method || t->method == *method); };
  std::erase_if(timersAdded_, matches);
  for (auto& t : timers_)
    if (!t->cancelled && matches(t)) {
      t->cancelled = true;
      ++cancelledTimers_;
    }
  // Cancelled timers leave the heap when they come due; drop them early once they are many.
  if (cancelledTimers_ > 64 && cancelledTimers_ * 2 > timers_.size()) {
    std::erase_if(timers_, [](auto& t) { return t->cancelled; });
    std::make_heap(timers_.begin(), timers_.end(), LaterTimer{});
    cancelledTimers_ = 0;
  }
}

bool World::HasTimer(const Component& c, const std::string* method) const {
  auto matches = [&](auto& t) {
    return !t->cancelled && t->token->alive && t->owner == &c && (!method || t->method == *method);
  };
  return std::any_of(timers_.begin(), timers_.end(), matches) ||
         std::any_of(timersAdded_.begin(), timersAdded_.end(), matches);
}

void World::RunTimers() {
  // Due timers run in the order of their due time, then of their scheduling. A repeating
  // timer goes back into the heap before its call, so the call may cancel it; its next due
  // time lies after this frame.
  inTimerPass_ = true;
  while (!timers_.empty() && timers_.front()->due <= frameTime_ + kEpsilon) {
    std::pop_heap(timers_.begin(), timers_.end(), LaterTimer{});
    std::unique_ptr<Timer> t = std::move(timers_.back());
    timers_.pop_back();
    if (t->cancelled) {
      if (cancelledTimers_ > 0) --cancelledTimers_;
      continue;
    }
    if (!t->token->alive) continue;
    Component* owner = t->owner;
    std::string method = t->method;
    if (t->rate > 0) {
      t->due = NextDue(t->due, t->rate, frameTime_);
      timers_.push_back(std::move(t));
      std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
    }
    Guarded("a timed call", *owner, [&] { owner->CallMethod(method); });
  }
  inTimerPass_ = false;
  for (auto& t : timersAdded_) {
    timers_.push_back(std::move(t));
    std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
  }
  timersAdded_.clear();
}

}  // namespace engine
