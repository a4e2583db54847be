#include <algorithm>

#include "platform/engine/guarded.h"
#include "platform/engine/world.h"
#include "platform/engine/world_internal.h"

namespace engine {

using detail::RunGuarded;

RoutineHandle World::AddRoutine(Component& c, const std::string& name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!c.gameObject().ActiveInHierarchy() || c.destroyRequested_ || c.gameObject().prototype_ ||
      c.gameObject().dying_) {
    LogWarning("routine ", name, " not started: ", c.gameObject().Name(), " is switched off");
    h.destroy();
    return {};
  }
  routines_.push_back(std::make_unique<RoutineSlot>(RoutineSlot{nextId_++, &c, c.Token(), name, h}));
  RoutineSlot& slot = *routines_.back();
  uint64_t id = slot.id;
  Scope scope(*this);
  Resume(slot);  // the first step runs inside the call that starts it
  return {id};
}

void World::Resume(RoutineSlot& slot) {
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  auto& promise = slot.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      LogError("routine ", slot.name, " of ", slot.owner->gameObject().Name(), " failed: ", e.what());
    } catch (...) {
      LogError("routine ", slot.name, " failed");
    }
    slot.finished = true;
  }
  if (slot.handle.done()) slot.finished = true;
  if (!slot.finished && promise.wait.kind == RoutineWait::Kind::Seconds)
    promise.wait.deadline = Time() + promise.wait.seconds;
}

void World::StopRoutines(const Component& c, const std::string* name, uint64_t id) {
  for (auto& s : routines_)
    if (s->owner == &c && (!name || s->name == *name) && (!id || s->id == id)) s->finished = true;
  // Inside a pass the slots stay listed (the pass holds them) until the pass ends.
  if (routinePasses_ == 0) SweepRoutines();
}

int World::CountRoutines(const Component& c, const std::string* name, uint64_t id) const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](auto& s) {
    return !s->finished && s->owner == &c && (!name || s->name == *name) && (!id || s->id == id);
  }));
}

bool World::ConditionHolds(RoutineSlot& slot) {
  const RoutineWait& w = slot.handle.promise().wait;
  if (!w.until) return true;
  bool holds = false;
  // A condition that throws ends its routine.
  if (!RunGuarded([&] { return Concat("the wait of routine ", slot.name, " of ", slot.owner->gameObject().Name()); },
                  [&] { holds = w.until(); }))
    slot.finished = true;
  return holds;
}

bool World::MayResume(RoutineSlot& slot) {
  if (slot.finished || !slot.token->alive) return false;
  // Routines run only on active objects; one started on the way to a switch-off ends here.
  if (!slot.owner->gameObject().ActiveInHierarchy()) slot.finished = true;
  return !slot.finished;
}

void World::ResumeRoutines(bool physicsPhase) {
  // Routines started during this pass wait for the next one. Conditions and steps may stop
  // routines, switch objects off or start routines: no slot is freed before the pass ends.
  ++routinePasses_;
  size_t n = routines_.size();
  std::vector<RoutineSlot*> due;
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot* s = routines_[i].get();
    if (!MayResume(*s)) continue;
    const RoutineWait& w = s->handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::PhysicsStep:
        ready = physicsPhase;
        break;
      case RoutineWait::Kind::Frame:
        ready = !physicsPhase;
        break;
      case RoutineWait::Kind::Seconds:
        ready = !physicsPhase && w.deadline <= frameTime_ + kEpsilon;
        break;
      case RoutineWait::Kind::Until:
        ready = !physicsPhase && ConditionHolds(*s);
        break;
      case RoutineWait::Kind::None:
        ready = !physicsPhase;
        break;
    }
    if (ready) due.push_back(s);
  }
  for (RoutineSlot* s : due)
    if (MayResume(*s)) Resume(*s);
  --routinePasses_;
  SweepRoutines();
}

void World::SweepRoutines() {
  auto ended = [](const std::unique_ptr<RoutineSlot>& s) { return !s->running && (s->finished || !s->token->alive); };
  auto first = std::find_if(routines_.begin(), routines_.end(), ended);
  if (first == routines_.end()) return;
  // Ended slots leave the list before their frames are freed: a frame's locals may stop or
  // start routines in their destructors, and find the list whole.
  std::vector<std::unique_ptr<RoutineSlot>> done;
  auto keep = first;
  for (auto it = first; it != routines_.end(); ++it) {
    if (ended(*it))
      done.push_back(std::move(*it));
    else
      *keep++ = std::move(*it);
  }
  routines_.erase(keep, routines_.end());
  for (auto& slot : done) slot->handle.destroy();
}

}  // namespace engine
