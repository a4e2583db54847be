#pragma once
// Rewarded videos from a local provider: no network, no real adverts. A "video" is a timed
// placeholder that a window front end draws full-screen; headless runs and tests script how
// each video turns out.
//
//   auto* ads = ads::Current();
//   ads->Initialize(settings::Current().Get("ads_app_id"));
//   auto& video = ads->Rewarded();
//   video.onRewarded = [this] { earned_ = true; };
//   video.onClosed = [this] { ... };
//   video.Load(settings::Current().Get("ads_rewarded_unit"));
//   ...
//   if (video.IsLoaded()) video.Show();
//
// Everything runs on the engine thread in simulated time. A load completes `loadSeconds`
// after the request; a shown video runs `videoSeconds`, then reports rewarded and closed, in
// that order (or as scripted), in the same frame. Events are delivered from the service's frame begin, never
// inside the call that caused them; the state can be polled instead of (or as well as)
// subscribing.
//
// Drawing (for a front end): while IsShowing(), cover the whole screen and show
// SecondsLeft(); a close or skip control calls Skip(), which closes the video without the
// reward.
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/engine/world.h"

namespace ads {

// How the next requested video turns out.
enum class Outcome {
  Rewarded,            // loads, plays to the end: rewarded, then closed
  RewardedAfterClose,  // loads, plays to the end: closed, then rewarded (some providers do)
  ClosedEarly,         // loads, is closed after `earlyCloseSeconds` of play: closed only
  LoadFails,           // the load reports LoadError::Failed
  NoFill,              // the load reports LoadError::NoFill (no video to offer)
};

enum class LoadError {
  Failed,          // the request failed (scripted)
  NoFill,          // nothing to offer (scripted)
  InvalidRequest,  // the service is not initialised or the unit identifier is empty
};

enum class ShowResult {
  Started,
  NotLoaded,       // no loaded video: nothing is shown and no event follows
  AlreadyShowing,  // a video is on screen: the request is refused, that video plays on
};

// Simulated seconds: load delay, video length, and when a ClosedEarly video is closed.
struct Timing {
  double loadSeconds = 0.5;
  double videoSeconds = 5.0;
  double earlyCloseSeconds = 2.0;  // capped at videoSeconds
};

class Service;

// The service's rewarded-video object: one slot that is empty, loading or holding a loaded
// video, and at most one video on screen. Showing takes the loaded video out of the slot, so
// the next one may load while it plays.
class RewardedVideo {
 public:
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  // Requests a video for the unit (with default options). Ignored (false, logged) while a
  // load is pending or a video is loaded.
  bool Load(const std::string& unitId);
  bool IsLoading() const { return slot_ == Slot::Loading; }
  bool IsLoaded() const { return slot_ == Slot::Loaded; }
  // Why the last load failed, until the next load starts.
  std::optional<LoadError> LastLoadError() const { return lastLoadError_; }

  ShowResult Show();
  bool IsShowing() const { return screen_.has_value(); }
  // Seconds of the video still to play; 0 when none is showing.
  double SecondsLeft() const;
  // The viewer closes the video before its end: it closes without the reward (next frame).
  void Skip();

  // Events, delivered on the engine thread from the service's frame begin.
  std::function<void()> onLoaded;
  std::function<void(LoadError)> onFailedToLoad;
  std::function<void()> onRewarded;
  std::function<void()> onClosed;

 private:
  friend class Service;
  enum class Slot { Empty, Loading, Loaded };
  struct Request {
    double due = 0;
    Outcome outcome = Outcome::Rewarded;
    bool valid = true;
  };
  struct Screen {
    double started = 0;
    double closes = 0;
    bool rewards = false;
    bool rewardsAfterClose = false;
  };

  explicit RewardedVideo(Service& owner) : owner_(owner) {}
  // Delivers what fell due by now: the end of the video on screen, then a finished load.
  void Advance();
  void FinishLoad();
  void FinishShow();
  double Now() const;

  Service& owner_;
  Slot slot_ = Slot::Empty;
  Request request_;  // the pending load, or how the loaded video will play
  std::optional<Screen> screen_;
  std::optional<LoadError> lastLoadError_;
};

class Service : public engine::Service {
 public:
  explicit Service(engine::World& world, Timing timing = {});
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Records the application identifier; an empty one leaves the service uninitialised, and
  // its loads then fail as invalid requests.
  void Initialize(const std::string& appId);
  bool IsInitialized() const { return !appId_.empty(); }
  const std::string& AppId() const { return appId_; }

  RewardedVideo& Rewarded() { return rewarded_; }
  const RewardedVideo& Rewarded() const { return rewarded_; }

  // Outcomes of the next videos, one per load request, in order; with none left a video
  // loads and is watched to the end (Rewarded) unless the viewer skips it.
  void Script(std::initializer_list<Outcome> outcomes) { script_.insert(script_.end(), outcomes); }
  void SetTiming(const Timing& timing) { timing_ = timing; }
  const Timing& GetTiming() const { return timing_; }

  void OnFrameBegin(engine::World&) override { rewarded_.Advance(); }

 private:
  friend class RewardedVideo;
  Outcome NextOutcome();

  engine::World& world_;
  Timing timing_;
  std::deque<Outcome> script_;
  std::string appId_;
  RewardedVideo rewarded_{*this};
};

// The current world's ads service, or null when it has none.
Service* Current();

}  // namespace ads
