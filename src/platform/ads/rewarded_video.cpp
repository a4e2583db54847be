#include <algorithm>

#include "platform/ads.h"

namespace ads {
namespace {
// Frame times are sums of frame lengths; allow for their rounding.
constexpr double kEpsilon = 1e-9;

// Copies the handler first, so that it may replace itself while it runs.
template <class... A>
void Fire(const std::function<void(A...)>& handler, A... args) {
  if (auto copy = handler) copy(args...);
}
}  // namespace

double RewardedVideo::Now() const { return owner_.world_.RealTime(); }

bool RewardedVideo::Load(const std::string& unitId) {
  if (slot_ != Slot::Empty) {
    engine::LogWarning("ads: a rewarded video is already ", slot_ == Slot::Loading ? "loading" : "loaded");
    return false;
  }
  slot_ = Slot::Loading;
  lastLoadError_.reset();
  request_ = {Now() + std::max(0.0, owner_.timing_.loadSeconds), owner_.NextOutcome(),
              owner_.IsInitialized() && !unitId.empty()};
  return true;
}

ShowResult RewardedVideo::Show() {
  if (screen_) return ShowResult::AlreadyShowing;
  if (slot_ != Slot::Loaded) return ShowResult::NotLoaded;
  const Timing& t = owner_.timing_;
  double length = std::max(0.0, t.videoSeconds);
  bool early = request_.outcome == Outcome::ClosedEarly;
  double playFor = early ? std::clamp(t.earlyCloseSeconds, 0.0, length) : length;
  screen_ = Screen{Now(), Now() + playFor, !early, request_.outcome == Outcome::RewardedAfterClose};
  slot_ = Slot::Empty;
  return ShowResult::Started;
}

double RewardedVideo::SecondsLeft() const {
  if (!screen_) return 0;
  return std::max(0.0, screen_->started + owner_.timing_.videoSeconds - Now());
}

void RewardedVideo::Skip() {
  if (!screen_) return;
  screen_->closes = std::min(screen_->closes, Now());
  screen_->rewards = false;
}

void RewardedVideo::Advance() {
  // Decided before any handler runs: what a handler starts waits for a later frame.
  double now = Now() + kEpsilon;
  bool showEnds = screen_ && screen_->closes <= now;
  bool loadEnds = slot_ == Slot::Loading && request_.due <= now;
  if (showEnds) FinishShow();
  // The show handlers cannot touch a pending load: Load is refused while one is pending.
  if (loadEnds) FinishLoad();
}

void RewardedVideo::FinishShow() {
  bool rewards = screen_->rewards;
  bool late = screen_->rewardsAfterClose;
  screen_.reset();  // before the handlers, so that they may show the next video
  if (rewards && !late) Fire(onRewarded);
  Fire(onClosed);
  if (rewards && late) Fire(onRewarded);
}

void RewardedVideo::FinishLoad() {
  std::optional<LoadError> error;
  if (!request_.valid)
    error = LoadError::InvalidRequest;
  else if (request_.outcome == Outcome::LoadFails)
    error = LoadError::Failed;
  else if (request_.outcome == Outcome::NoFill)
    error = LoadError::NoFill;
  if (error) {
    slot_ = Slot::Empty;
    lastLoadError_ = error;
    Fire(onFailedToLoad, *error);
  } else {
    slot_ = Slot::Loaded;
    Fire(onLoaded);
  }
}

}  // namespace ads
