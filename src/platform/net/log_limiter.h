#pragma once
// Lines for the operator's log at a bounded rate, so that a peer cannot fill the log or spend
// the service's time writing it: past the budget lines are counted, and the next line that
// passes says how many were left out. Every text a client chose goes through Printable first.
#include <functional>
#include <string>

#include "platform/net/rate_budget.h"

namespace network {

// Text a client chose, fit for one line of the log: control bytes become '?'.
std::string Printable(const std::string& text);
// The same between double quotes, with quotes and backslashes in it escaped by a backslash, so
// that a name cannot close its quotes and pass the rest of itself off as the line's own words.
std::string Quoted(const std::string& text);

class LogLimiter {
 public:
  using Sink = std::function<void(const std::string&)>;
  static constexpr double kLinesPerSecond = 20;
  static constexpr double kBurstLines = 50;

  explicit LogLimiter(Sink sink) : sink_(std::move(sink)) {}
  void Line(const std::string& line, double now);
  long Suppressed() const { return suppressedTotal_; }

 private:
  Sink sink_;
  RateBudget budget_{kLinesPerSecond, kBurstLines};
  long suppressed_ = 0;
  long suppressedTotal_ = 0;
};

}  // namespace network
