/*
 * Components hand their timed calls, routines and switching on or off to the world, while objects
 * own their children and components and form the tree that decides what is active. World poses are
 * worked out on demand from the local ones and cached until a change marks them stale. SetActive,
 * SetEnabled and SetParent compare the state before and after, and have the world run the
 * callbacks only where the effective state changes. Prototypes take the same changes without any
 * of those callbacks.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/guarded.h"
#include "platform/engine/world.h"

namespace engine {

// ---- Component -------------------------------------------------------------------------

World& Component::world() const { return owner_->world(); }

// A class without a table of its own gets this empty one, so calling it by name returns false.
const MethodTable& Component::Methods() const {
  static const MethodTable none;
  return none;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  ComponentsChanged();
  // Before Awake only the flag is recorded: World::Awaken reads it after Awake and switches the
  // component on then. Under an inactive object, AwakenTree does so later.
  if (!awoken_ || !owner_->ActiveInHierarchy() || owner_->IsPrototype()) return;
  World& w = world();
  World::Scope scope(w);
  if (on)
    w.SwitchOn(*this);
  else
    w.SwitchOff(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

// False means that nothing ran: either the name is unknown or the arguments do not fit the method.
bool Component::CallMethod(const std::string& name, const Args& args, const CallInfo& info) {
  const MethodTable::Fn* fn = Methods().Find(name);
  if (!fn) return false;
  World::Scope scope(world());
  return (*fn)(*this, args, info);
}

void Component::Invoke(const std::string& method, double delay) { world().AddTimer(*this, method, delay, -1); }
void Component::InvokeRepeating(const std::string& method, double delay, double rate) {
  world().AddTimer(*this, method, delay, rate);
}
void Component::CancelInvoke() { world().CancelTimers(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { world().CancelTimers(*this, &method); }
bool Component::IsInvoking() const { return world().HasTimer(*this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return world().HasTimer(*this, &method); }

RoutineHandle Component::StartRoutine(const std::string& name, Routine routine) {
  return world().AddRoutine(*this, name, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
  // A null name with id 0 selects all routines of the component, as in StopAllRoutines, so an
  // empty handle must not reach this call.
  if (handle) world().StopRoutines(*this, nullptr, handle.id);
}
void Component::StopRoutine(const std::string& name) { world().StopRoutines(*this, &name, 0); }
void Component::StopAllRoutines() { world().StopRoutines(*this, nullptr, 0); }
bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return handle && world().CountRoutines(*this, nullptr, handle.id) > 0;
}
int Component::RunningRoutines(const std::string& name) const { return world().CountRoutines(*this, &name, 0); }

// ---- GameObject ------------------------------------------------------------------------

GameObject::~GameObject() {
  // Children and components go first, while their parent still exists, each freed once out
  // of its list: their destructors may look around.
  while (!children_.empty()) {
    std::unique_ptr<GameObject> child = std::move(children_.front());
    children_.erase(children_.begin());
  }
  while (!components_.empty()) {
    std::unique_ptr<Component> component = std::move(components_.front());
    components_.erase(components_.begin());
    Component::ComponentsChanged();
  }
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  World::Scope scope(*world_);
  // OnDisable runs while the object still counts as active. Once the flag is cleared,
  // StopTreeRoutines ends what those callbacks started on the way. Switching on needs the flag set
  // first, because Awaken checks it. Under an inactive parent only the flag changes.
  if (!on && parentActive && !prototype_) world_->DisableTree(*this);
  active_ = on;
  if (!on && parentActive && !prototype_) world_->StopTreeRoutines(*this);
  if (on && parentActive && !prototype_) world_->AwakenTree(*this);
}

// Brings the parents up to date first, then applies the local pose. With an unrotated parent at
// (10, 0, 0) and scale 2, a local position of (1, 0, 0) gives (12, 0, 0). The reference points at
// the cache, so a later recalculation changes what it shows.
const GameObject::WorldPose& GameObject::Pose() const {
  if (!poseStale_) return pose_;
  if (parent_) {
    const WorldPose& p = parent_->Pose();
    pose_ = {p.position + p.rotation * Vec3::Scale(p.scale, localPosition_), p.rotation * localRotation_,
             Vec3::Scale(p.scale, localScale_)};
  } else {
    pose_ = {localPosition_, localRotation_, localScale_};
  }
  poseStale_ = false;
  return pose_;
}

void GameObject::PoseChanged() {
  // Pose refreshes every ancestor before it clears an object's own flag, so nothing below a stale
  // object can be fresh and the walk may stop here. It also keeps the object from being recorded
  // again until its pose has been read.
  if (poseStale_) return;  // and so are those below
  poseStale_ = true;
  if (poseChanges_) poseChanges_->push_back(this);
  for (auto& child : children_) child->PoseChanged();
}

Vec3 GameObject::Position() const { return Pose().position; }

void GameObject::SetPosition(Vec3 p) {
  // Stored relative to the parent, so the object follows when the parent moves later.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  TransformChanged();
}

Quat GameObject::Rotation() const { return Pose().rotation; }

void GameObject::SetRotation(Quat q) {
  localRotation_ = parent_ ? parent_->Rotation().Inverse() * q : q;
  TransformChanged();
}

Vec3 GameObject::LossyScale() const { return Pose().scale; }

Vec3 GameObject::TransformPoint(Vec3 local) const {
  const WorldPose& p = Pose();
  return p.position + p.rotation * Vec3::Scale(p.scale, local);
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  const WorldPose& p = Pose();
  Vec3 s = p.scale;
  Vec3 v = p.rotation.Inverse() * (world - p.position);
  // An axis scaled to zero cannot be undone; it yields 0 instead of an infinity that would spread
  // into local positions.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (dying_ && !(parent && parent->dying_)) {
    LogWarning(name_, " is being destroyed: it stays in its tree");
    return;
  }
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // World pose and activity depend on the old parent, so they are read before the move.
  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();
  bool wasActive = ActiveInHierarchy();

  // Take ownership of this object out of its old place...
  std::vector<std::unique_ptr<GameObject>>& from = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == this; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  // ...and put it at the end of the new parent's children.
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
  TransformChanged();
  hierarchyClock_.fetch_add(1, std::memory_order_relaxed);

  // Without keepWorldPose the local values stay as they are, and the object takes up a new place
  // relative to the new parent.
  if (keepWorldPose) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. Under a parent scale of 0
    // the 6 is kept as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    TransformChanged();
  }
  bool nowActive = ActiveInHierarchy();
  if (prototype_ || wasActive == nowActive) return;
  // Moving under an inactive parent switches the object off, and back.
  World::Scope scope(*world_);
  if (nowActive) {
    world_->AwakenTree(*this);
  } else {
    // Unlike in SetActive, the object already reads as inactive while these OnDisable callbacks
    // run, since the move is done.
    world_->DisableTree(*this);
    world_->StopTreeRoutines(*this);
  }
}

// The copied list lets callers such as DisableTree keep walking while callbacks add or move
// children. It does not own them: a pointer is good only as long as its object lives.
std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

size_t GameObject::SiblingIndex() const {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

// An object counts as a child of itself, which lets StopTreeRoutines cover the root too; a null
// ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Goes down one level for each part of the path. Empty parts are skipped, so "a//b" finds the same
// as "a/b" and an empty path returns this object. Among children of equal name the first not
// marked for destruction wins, and there is no turning back to a later one if the rest of the path
// fails.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part && !c->destroyRequested_) {
        next = c.get();
        break;
      }
    at = next;
  }
  return const_cast<GameObject*>(at);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  // The component is owned and listed before OnAttached, because its Awake may run inside that
  // call and look for it on the object.
  components_.push_back(std::move(c));
  Component::ComponentsChanged();
  if (!prototype_) world_->OnAttached(ref);
}

// Stops at the first component that accepts the call. The walk goes by index because a called
// method may attach components and make the vector reallocate.
bool GameObject::CallMethod(const std::string& name, const Args& args, const CallInfo& info) {
  // A component whose method of that name does not take these arguments passes the call on.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.destroyRequested_ && c.CallMethod(name, args, info)) return true;
  }
  return false;
}

// Checks the name only; CallMethod may still return false when the arguments do not fit.
bool GameObject::HasMethod(const std::string& name) const {
  for (auto& c : components_)
    if (!c->destroyRequested_ && c->Methods().Has(name)) return true;
  return false;
}

}  // namespace engine
