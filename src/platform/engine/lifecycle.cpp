// Creation, activation and destruction of objects and components.
#include <algorithm>

#include "platform/engine/guarded.h"
#include "platform/engine/world.h"
#include "platform/engine/world_internal.h"

namespace engine {

using detail::Guarded;

void World::OnAttached(Component& c) {
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  if (batchDepth_ > 0) {
    pendingAwake_.push_back(Ref<Component>(&c));
  } else if (c.gameObject().ActiveInHierarchy()) {
    Scope scope(*this);
    Awaken(c);
  }
}

void World::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Awake may create more objects; they join the list and are handled in the same pass.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i].Get();
    if (c && !c->awoken_ && c->gameObject().ActiveInHierarchy()) Awaken(*c);
  }
  pendingAwake_.clear();
}

void World::Awaken(Component& c) {
  if (c.awoken_ || c.destroyRequested_ || c.owner_->dying_ || tearingDown_) return;
  c.awoken_ = true;
  Guarded("Awake", c, [&] { c.Awake(); });
  if (c.enabled_ && c.gameObject().ActiveInHierarchy()) SwitchOn(c);
}

void World::SwitchOn(Component& c) {
  if (c.switchedOn_) return;
  c.switchedOn_ = true;
  Guarded("OnEnable", c, [&] { c.OnEnable(); });
  if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
}

void World::SwitchOff(Component& c) {
  // Once per switch-off, whatever its OnDisable or OnDestroy switches off on the way.
  if (!c.switchedOn_) return;
  c.switchedOn_ = false;
  Guarded("OnDisable", c, [&] { c.OnDisable(); });
}

void World::AwakenTree(GameObject& root) {
  if (batchDepth_ > 0) {
    // Inside a batch, awakening waits for the batch's end; components already awake are
    // switched on now.
    for (auto& c : root.components_)
      if (!c->awoken_) pendingAwake_.push_back(Ref<Component>(c.get()));
  }
  std::vector<Component*> comps;
  for (auto& c : root.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyRequested_) continue;
    if (!c->awoken_) {
      if (batchDepth_ == 0) Awaken(*c);
    } else if (c->enabled_) {
      SwitchOn(*c);
    }
  }
  for (GameObject* child : root.Children())
    if (child->active_) AwakenTree(*child);
}

void World::DisableTree(GameObject& root) {
  // By index: an OnDisable may add components to the object.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    SwitchOff(*c);
    StopRoutines(*c, nullptr, 0);
  }
  for (GameObject* child : root.Children())
    if (child->active_) DisableTree(*child);
}

void World::StopTreeRoutines(const GameObject& root) {
  for (auto& s : routines_)
    if (s->token->alive && s->owner->gameObject().IsChildOf(&root)) s->finished = true;
  if (routinePasses_ == 0) SweepRoutines();
}

void World::ForgetComponent(Component& c) {
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) live_[c.liveIndex_] = nullptr;
  c.liveIndex_ = SIZE_MAX;
  CancelTimers(c, nullptr);
  StopRoutines(c, nullptr, 0);
}

void World::DestroyNow(Component& c) {
  SwitchOff(c);
  if (c.awoken_) Guarded("OnDestroy", c, [&] { c.OnDestroy(); });
  ForgetComponent(c);
  c.Token()->alive = false;
}

void World::MarkTreeDying(GameObject& root) {
  if (root.dying_) return;  // its whole tree is marked already
  root.dying_ = true;
  root.destroyRequested_ = true;
  for (auto& child : root.children_) MarkTreeDying(*child);
}

void World::DestroyChildren(GameObject& object) {
  while (!object.children_.empty()) DestroyNow(*object.children_.front());
}

void World::DestroyNow(GameObject& object) {
  MarkTreeDying(object);
  // Children first, then the object's own components, then the object itself. Whatever their
  // callbacks add to the dying tree never wakes and goes with it.
  DestroyChildren(object);
  for (size_t i = 0; i < object.components_.size(); ++i)
    if (Component& c = *object.components_[i]; c.Alive()) DestroyNow(c);
  DestroyChildren(object);
  object.Token()->alive = false;
  // Freed once out of the list: destructors may search the world.
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> freed = std::move(*it);
  list.erase(it);
}

void World::ProcessDestroys() {
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto objects = std::move(destroyObjects_);
    auto components = std::move(destroyComponents_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    for (auto& r : components) {
      Component* c = r.Get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      DestroyNow(*c);
      auto& list = owner.components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it == list.end()) continue;
      std::unique_ptr<Component> freed = std::move(*it);  // freed once out of the list
      list.erase(it);
      Component::ComponentsChanged();
    }
    for (auto& r : objects)
      if (GameObject* o = r.Get()) DestroyNow(*o);
  }
}

void World::CompactLive() {
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = out;
    live_[out++] = c;
  }
  live_.resize(out);
}

}  // namespace engine
