#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/window.h"

namespace window {

FramePacer::FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {
  if (!clock_)
    clock_ = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  if (!sleep_) sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

double FramePacer::Next(int targetFrameRate) {
  const double frame = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
  double now = clock_();
  if (last_ < 0) {
    last_ = now;
    return frame;
  }
  // The slot follows the previous frame's start: a late frame is not made up for by rushing.
  if (double slot = last_ + frame; now < slot) {
    sleep_(slot - now);
    now = clock_();
  }
  double delta = std::clamp(now - last_, 1e-6, engine::World::kMaxFrameDelta);
  last_ = now;
  return delta;
}

}  // namespace window
