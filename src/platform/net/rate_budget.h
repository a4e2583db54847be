#pragma once
// A token bucket: `burst` tokens at most, refilled at `perSecond`. The fair-use budgets of
// peers (messages, bytes, joins, refusals) and the bounded rate of log lines use it.
#include <algorithm>

namespace network {

class RateBudget {
 public:
  RateBudget(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}

  // Takes `cost` tokens when there are that many at `now`; false (nothing taken) otherwise.
  bool Take(double now, double cost = 1) {
    Refill(now);
    if (tokens_ < cost) return false;
    tokens_ -= cost;
    return true;
  }
  bool Full(double now) {
    Refill(now);
    return tokens_ >= burst_;
  }

 private:
  void Refill(double now) {
    if (started_) tokens_ = std::min(burst_, tokens_ + std::max(0.0, now - last_) * rate_);
    started_ = true;
    last_ = now;
  }
  double rate_;
  double burst_;
  double tokens_;
  double last_ = 0;
  bool started_ = false;
};

}  // namespace network
