/*
 * Advances a world's time: Step runs the physics steps that have come due, then one frame, and
 * RunFor repeats Step until its time is used up or a quit is requested. Both phases walk live_ and
 * start the components queued in pendingStart_. Destroys and scene loads wait for the end of the
 * frame, after which CompactLive closes the gaps that destroyed components left in live_.
 */
#include <algorithm>

#include "platform/engine/guarded.h"
#include "platform/engine/world.h"
#include "platform/engine/world_internal.h"

namespace engine {

using detail::Guarded;

void World::RunStarts() {
  bool progress = true;
  while (progress && !pendingStart_.empty()) {
    progress = false;
    // A Start may queue more components, so the list is moved out before it is walked and the
    // outer loop takes up the newcomers.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
      Component* c = r.Get();
      if (!c || c->started_ || c->destroyRequested_) continue;
      if (!c->IsActiveAndEnabled()) continue;  // starts when switched on again
      c->started_ = true;
      progress = true;
      Guarded("Start", *c, [&] { c->Start(); });
    }
  }
}

template <class F>
void World::ForEachStarted(uint8_t hook, F&& f) {
  // The count is taken once, so components attached by a callback wait for the next pass.
  // Destroyed ones leave a null entry, which keeps the indexes valid.
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && !(c->defaultHooks_ & hook) && c->started_ && c->enabled_ && !c->destroyRequested_ &&
        c->gameObject().ActiveInHierarchy())
      f(*c);
  }
}

void World::Step(double frameDelta) {
  Scope scope(*this);
  frameDelta = std::clamp(frameDelta, 0.0, kMaxFrameDelta);
  double frameEnd = frameTime_ + frameDelta;
  // Step times come from the count, not a running sum, so rounding does not build up. From zero, a
  // frameEnd of 0.05 gives steps at 0.02 and 0.04; the third waits until 0.06.
  while ((stepCount_ + 1) * kFixedDeltaTime <= frameEnd + kEpsilon) {
    ++stepCount_;
    fixedTime_ = stepCount_ * kFixedDeltaTime;
    PhysicsStep();
  }
  frameDelta_ = frameDelta;
  frameTime_ = frameEnd;
  Frame();
  ++frameCount_;
}

void World::RunFor(double seconds, double frameDelta) {
  double end = frameTime_ + seconds;
  while (frameTime_ + kEpsilon < end && !quitRequested_) Step(frameDelta);
}

void World::PhysicsStep() {
  inPhysicsStep_ = true;
  RunStarts();
  ForEachStarted(Component::kDefaultFixedUpdate,
                 [](Component& c) { Guarded("FixedUpdate", c, [&] { c.FixedUpdate(); }); });
  ForEachService("OnPhysicsStep", [&](Service& s) { s.OnPhysicsStep(*this); });
  ResumeRoutines(true);
  inPhysicsStep_ = false;
}

void World::Frame() {
  ForEachService("OnFrameBegin", [&](Service& s) { s.OnFrameBegin(*this); });
  RunStarts();
  ForEachStarted(Component::kDefaultUpdate, [](Component& c) { Guarded("Update", c, [&] { c.Update(); }); });
  RunTimers();
  ResumeRoutines(false);
  ForEachStarted(Component::kDefaultLateUpdate,
                 [](Component& c) { Guarded("LateUpdate", c, [&] { c.LateUpdate(); }); });
  ForEachService("OnFrameEnd", [&](Service& s) { s.OnFrameEnd(*this); });
  ProcessDestroys();
  ProcessSceneLoad();
  CompactLive();
}

void World::SetPaused(bool paused) {
  Scope scope(*this);
  ForEachService("OnApplicationPause", [&](Service& s) { s.OnApplicationPause(*this, paused); });
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && c->awoken_)
      Guarded("OnApplicationPause", *c, [&] { c->OnApplicationPause(paused); });
}

}  // namespace engine
