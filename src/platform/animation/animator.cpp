// The animator's frame: clip events, transitions, state behaviours and the pose.
#include <algorithm>
#include <cmath>

#include "platform/animation.h"

namespace animation {
namespace {

// A frame that spans more loops than this fires the events of the last ones only: a very
// short looping clip must not stall a long frame.
constexpr int kMaxLoopsPerFrame = 16;

// `std::get` throws when the variant holds another type, so the operator must suit the parameter;
// `AddCondition` refuses a mismatch while the controller is read. Greater and Less are strict and
// take an int or a float: with the operand 3, an int of 3 fails Greater and 4 passes.
bool Holds(const Condition& c, const ParameterValue& v) {
  switch (c.op) {
    case Condition::Op::True:
      return std::get<bool>(v);
    case Condition::Op::False:
      return !std::get<bool>(v);
    case Condition::Op::Equals:
      return std::get<int>(v) == c.operand;
    case Condition::Op::NotEquals:
      return std::get<int>(v) != c.operand;
    case Condition::Op::Greater:
      return std::holds_alternative<int>(v) ? std::get<int>(v) > c.operand : std::get<float>(v) > c.operand;
    case Condition::Op::Less:
      return std::holds_alternative<int>(v) ? std::get<int>(v) < c.operand : std::get<float>(v) < c.operand;
  }
  return false;
}

// Depth first, with each child tested before its own descendants, so a match deep under an earlier
// child wins over a later sibling of the same name. The root itself is not tested.
engine::GameObject* FindBelow(engine::GameObject& root, const std::string& name) {
  for (engine::GameObject* child : root.Children()) {
    if (child->Name() == name) return child;
    if (engine::GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// Everything that belongs to the old controller is dropped before the null check, so a null
// controller leaves an animator without state or pose. `values_` is filled in the order of
// `parameters`, because conditions address it by that index.
void Animator::SetController(std::shared_ptr<const Controller> controller) {
  controller_ = std::move(controller);
  values_.clear();
  behaviours_.clear();
  behavioursMade_.clear();
  boundRig_.Reset();  // binds again at the next frame; bound_ keeps the rests
  state_ = -1;
  pose_.clear();
  if (!controller_) return;
  for (const ParameterDef& p : controller_->parameters) values_.push_back(p.initial);
  behaviours_.resize(controller_->states.size());
  behavioursMade_.assign(controller_->states.size(), false);
  Enter(controller_->start);
  // Sampled at once so that `BonePoseOf` has an answer before the first `Advance`.
  controller_->states[state_].clip->Sample(0, *controller_->skeleton, pose_);
}

// The result is a reference, hence the static for "no state". Otherwise it points into the
// controller and lives no longer than that does.
const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return controller_ && state_ >= 0 ? controller_->states[state_].name : kNone;
}

// Not wrapped for loops: 5 s into a state of length 2 gives 2.5. An exit time of 1 on a looping
// state therefore holds from the end of the first loop onwards.
float Animator::NormalizedTime() const {
  return controller_ && state_ >= 0 ? stateTime_ / controller_->states[state_].length : 0;
}

std::optional<BonePose> Animator::BonePoseOf(std::string_view bone) const {
  if (!controller_) return std::nullopt;
  int i = controller_->skeleton->Find(bone);
  if (i < 0 || static_cast<size_t>(i) >= pose_.size()) return std::nullopt;
  return pose_[i];
}

void Animator::Update() { Advance(static_cast<float>(world().DeltaTime())); }

// The order matters: events of the elapsed span fire in the old state, then at most one transition
// is taken, then the pose is sampled. After a transition `stateTime_` is 0, so the new state shows
// its first moment in this frame and its events wait for the next call.
void Animator::Advance(float dt) {
  if (!controller_) return;
  std::shared_ptr<const Controller> keep = controller_;  // events and behaviours may replace it
  float before = stateTime_;
  stateTime_ += dt;
  if (!FireEvents(before, stateTime_, freshState_) || controller_ != keep) return;
  freshState_ = false;
  if (!TakeTransition() || controller_ != keep) return;
  const State& state = controller_->states[state_];
  const Clip& clip = *state.clip;
  // State time is stretched to clip time. With a state length of 0.5 and a clip length of 1, 0.75
  // s becomes 1.5, which a loop wraps to 0.5 and a single play holds at 1.
  float time = stateTime_ / state.length * clip.length;
  time = state.loop ? std::fmod(time, clip.length) : std::min(time, clip.length);
  clip.Sample(time, *controller_->skeleton, pose_);
  ApplyPose();
}

// Fires the events in the span after `from` up to and including `to`, so an event on a frame
// boundary is not called twice. False tells `Advance` to drop the rest of the frame.
bool Animator::FireEvents(float from, float to, bool fromEntry) {
  const int state = state_;
  std::shared_ptr<const Controller> keep = controller_;
  const State& s = keep->states[state];
  const Clip& clip = *s.clip;
  if (clip.events.empty()) return true;
  // Event times are in clip time and the span in state time. With a clip of 1 s played in 0.5 s,
  // an event at 0.4 is due at 0.2, 0.7, 1.2 and so on.
  const float scale = s.length / clip.length;
  int first = s.loop ? static_cast<int>(std::floor(from / s.length)) : 0;
  int last = s.loop ? static_cast<int>(std::floor(to / s.length)) : 0;
  // When the frame ends in loop 40, the earliest loop looked at is 25, which makes 16.
  first = std::max(first, last - kMaxLoopsPerFrame + 1);
  for (int loop = first; loop <= last; ++loop) {
    for (const Clip::Event& event : clip.events) {
      float at = loop * s.length + event.time * scale;
      // On the first frame of a state the start counts too; without that an event at time 0 would
      // be missed on entry.
      bool passed = (at > from || (fromEntry && at >= from)) && at <= to;
      if (!passed) continue;
      CallEvent(event.method);
      // The method may have switched the animator off or changed its state machine.
      if (!IsActiveAndEnabled() || controller_ != keep || state_ != state) return false;
    }
  }
  return true;
}

void Animator::CallEvent(const std::string& method) {
  // Taken first: a called method may add or remove components.
  std::vector<engine::Ref<engine::Component>> receivers;
  for (auto& c : gameObject().Components())
    if (c->Methods().Has(method)) receivers.emplace_back(c.get());
  if (receivers.empty()) {
    // `warned_` is shared with missing behaviours and parameters; the prefix keeps equal names of
    // different kinds apart.
    if (warned_.insert("event " + method).second)
      engine::LogWarning("animator on \"", gameObject().Path(), "\": no method \"", method, "\" for a clip event");
    return;
  }
  for (auto& receiver : receivers)
    if (receiver) receiver->CallMethod(method);
}

// Exit time and conditions must all hold. `all_of` is true for an empty list, so a transition with
// just an exit time fires on time alone.
bool Animator::Holds(const Transition& t) const {
  if (t.exitTime && NormalizedTime() < *t.exitTime) return false;
  return std::all_of(t.conditions.begin(), t.conditions.end(),
                     [&](const Condition& c) { return animation::Holds(c, values_[c.parameter]); });
}

// Transitions from any state come before those of the current state, wherever they stand in the
// file; within each group the first that fires wins. False means that an exit behaviour replaced
// the controller, not that no transition was found.
bool Animator::TakeTransition() {
  const std::vector<Transition>& all = controller_->transitions;
  auto fires = [&](const Transition& t, bool fromAny) {
    // Without `t.to != state_`, an any-state transition whose conditions stay true would restart
    // its own target on every frame.
    return (fromAny ? t.from == -1 && t.to != state_ : t.from == state_) && Holds(t);
  };
  auto it = std::find_if(all.begin(), all.end(), [&](const Transition& t) { return fires(t, true); });
  if (it == all.end()) it = std::find_if(all.begin(), all.end(), [&](const Transition& t) { return fires(t, false); });
  if (it == all.end()) return true;
  std::shared_ptr<const Controller> keep = controller_;
  int to = it->to;
  // `state_` still names the old state while the exit behaviours run.
  Leave(state_);
  if (controller_ != keep) return false;
  Enter(to);
  return true;
}

// Behaviours are made at the first exit from the state and reused at later ones. The flag is set
// even when none could be made, so the names are not looked up again.
void Animator::Leave(int state) {
  const State& s = controller_->states[state];
  if (!behavioursMade_[state]) {
    behavioursMade_[state] = true;
    for (const std::string& name : s.behaviours) {
      auto behaviour = LibraryOf(world()).MakeBehaviour(name);
      if (behaviour)
        behaviours_[state].push_back(std::move(behaviour));
      else if (warned_.insert("behaviour " + name).second)
        engine::LogWarning("animator on \"", gameObject().Path(), "\": no state behaviour \"", name, "\" registered");
    }
  }
  std::shared_ptr<const Controller> keep = controller_;
  for (auto& behaviour : behaviours_[state]) {
    behaviour->OnStateExit(*this);
    // `SetController` has cleared the list this loop walks, so it must not go on.
    if (controller_ != keep) return;
  }
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  freshState_ = true;
}

// Ties bones to objects below the animator's own game object; `rig` just decides whether that
// happens. A bone with an empty `attach`, or whose object is not found, is left out until the next
// binding.
void Animator::BindRig() {
  boundRig_ = rig;
  if (!boundRig_) return;  // bound_ keeps the rests for a rig given again
  std::vector<BoundBone> previous = std::move(bound_);
  bound_.clear();
  const Skeleton& skeleton = *controller_->skeleton;
  for (size_t i = 0; i < skeleton.bones.size(); ++i) {
    if (skeleton.bones[i].attach.empty()) continue;
    engine::GameObject* object = FindBelow(gameObject(), skeleton.bones[i].attach);
    if (!object) continue;
    // An object driven before keeps the rest it had then, not the pose written since.
    auto known =
        std::find_if(previous.begin(), previous.end(), [&](const BoundBone& b) { return b.object.Get() == object; });
    bound_.push_back({static_cast<int>(i), object, known != previous.end() ? known->rest : object->LocalPosition()});
  }
}

void Animator::ApplyPose() {
  // Binds again when the rig changed or a bound object is gone. Indices in `bound_` belong to one
  // skeleton, which is why `SetController` resets `boundRig_`.
  bool stale = boundRig_.Get() != rig.Get() ||
               std::any_of(bound_.begin(), bound_.end(), [](const BoundBone& b) { return !b.object; });
  if (stale) BindRig();
  if (!boundRig_) return;
  const Skeleton& skeleton = *controller_->skeleton;
  for (const BoundBone& b : bound_) {
    const BonePose& p = pose_[b.bone];
    // The clip's offset from the bone's rest is added to the object's own rest: bone rest 1.0,
    // pose 1.1 and object rest 1.2 give 1.3. Rotation has no such offset and is replaced outright.
    b.object->SetLocalPosition(b.rest + (p.position - skeleton.bones[b.bone].rest));
    b.object->SetLocalRotation(p.rotation);
  }
}

}  // namespace animation
