/*
 * Queues raw pointer events as they arrive and folds them into one touch list per frame. The event
 * methods only append to pending_; OnFrameBegin replays that queue against fingers_, then rebuilds
 * touches_ from the result. Events that would give a finger a second landing or lift in the same
 * frame go back into the queue.
 */
#include "platform/input.h"

#include <algorithm>
#include <set>

namespace input {

void Input::SetScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Input::Press(int finger, engine::Vec2 p) { pending_.push_back({finger, TouchPhase::Began, p}); }
void Input::MoveTo(int finger, engine::Vec2 p) { pending_.push_back({finger, TouchPhase::Moved, p}); }
void Input::Release(int finger, engine::Vec2 p) { pending_.push_back({finger, TouchPhase::Ended, p}); }
void Input::Cancel(int finger) { pending_.push_back({finger, TouchPhase::Canceled, {}}); }

void Input::SetStick(engine::Vec2 value) {
  // A value outside the unit circle keeps its direction: (3, 4) has length 5 and is stored as
  // (0.6, 0.8).
  float len = value.Length();
  stick_ = len > 1 ? value * (1 / len) : value;
}

Input::Finger* Input::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void Input::OnFrameBegin(engine::World&) {
  // Touches that ended last frame are gone; the others stand still until moved.
  std::erase_if(fingers_,
                [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
  for (auto& f : fingers_) f.phase = TouchPhase::Stationary;

  // A finger lands or lifts at most once a frame; its later events wait, in order.
  std::set<int> changed, waiting;
  std::deque<Event> later;
  for (const Event& e : pending_) {
    // Once a finger waits, its moves wait too: of a queued Began, Ended, Began, Moved only the
    // first is applied now.
    if (changed.count(e.finger) && e.phase != TouchPhase::Moved) waiting.insert(e.finger);
    if (waiting.count(e.finger)) {
      later.push_back(e);
      continue;
    }
    Finger* f = FindFinger(e.finger);
    if (e.phase == TouchPhase::Began) {
      if (!f) fingers_.push_back({e.finger, TouchPhase::Began, e.position});
      changed.insert(e.finger);
    } else if (f && e.phase == TouchPhase::Moved) {
      f->position = e.position;
      // A finger that landed this frame takes the new position but still reports Began.
      if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
    } else if (f) {  // Ended or Canceled
      f->phase = e.phase;
      if (e.phase == TouchPhase::Ended) f->position = e.position;
      changed.insert(e.finger);
    }  // events of a finger never seen landing are dropped
  }
  pending_ = std::move(later);

  touches_.clear();
  for (const auto& f : fingers_) {
    touches_.push_back({f.id, f.phase, f.position});
    if (!multiTouch_) break;
  }
}

Input& Current() {
  engine::World& w = engine::World::Current();
  Input* in = w.GetService<Input>();
  return in ? *in : w.AddService<Input>();
}

}  // namespace input
