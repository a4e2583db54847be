#pragma once
// Scene objects and their components.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/methods.h"
#include "platform/engine/routine.h"

namespace engine {

class World;
class GameObject;
class Collider;    // defined by the physics layer
struct Collision;  // defined by the physics layer

// Shared by an object and every weak reference to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }
  bool Alive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// A weak reference to a game object or component: reads empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->Token() : nullptr) {}
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.Get()) {}

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  World& world() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;
  // False once OnTriggerStay was found to be the default, which does nothing.
  bool MayHandleTriggerStay() const { return !(defaultHooks_ & kDefaultTriggerStay); }
  // Advances whenever a component is attached, taken out of its object or switched by
  // SetEnabled, anywhere: a reader (the physics) keeps what it learnt of an object's
  // components until then.
  static uint64_t ComponentClock() { return componentClock_.load(std::memory_order_relaxed); }

  // Callbacks; all default to nothing. The order in which the world runs them is written
  // down in platform/engine.h.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults of the three per-frame callbacks mark the component, so that the world's
  // loops pass it by from then on without a call or a look up its hierarchy. (So an
  // override never calls these defaults: it would be passed by too.)
  virtual void Update() { defaultHooks_ |= kDefaultUpdate; }
  virtual void FixedUpdate() { defaultHooks_ |= kDefaultFixedUpdate; }
  virtual void LateUpdate() { defaultHooks_ |= kDefaultLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  // The default marks the component like the per-frame defaults above: the physics then
  // delivers it no more stays.
  virtual void OnTriggerStay(Collider&) { defaultHooks_ |= kDefaultTriggerStay; }
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnApplicationPause(bool) {}

  // The methods this component offers by name (see platform/engine/methods.h).
  virtual const MethodTable& Methods() const;
  // Calls a method of this component by name; false when it has none by that name or the
  // arguments do not fit.
  bool CallMethod(const std::string& name, const Args& args = {}, const CallInfo& info = {});

  // Calls by name after a delay, or repeatedly: the first call `delay` seconds from now, then
  // every `rate` seconds, at most once a frame. A delay of zero calls in this frame's timer
  // pass; scheduled from inside that pass, in the next frame's. Only methods without
  // parameters can be timed (others are refused with an error). They die with the component.
  void Invoke(const std::string& method, double delay);
  void InvokeRepeating(const std::string& method, double delay, double rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  // Routines (see platform/engine/routine.h). Several copies of one routine may run at once.
  RoutineHandle StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
  RoutineHandle StartRoutine(const std::string& name, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(const std::string& name);  // every running copy of that name
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;
  int RunningRoutines(const std::string& name) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool switchedOn_ = false;  // OnEnable has run, and OnDisable not since
  bool destroyRequested_ = false;
  // The per-frame callbacks that were found to be the defaults: a component's class does not
  // change, so neither does what they do.
  static constexpr uint8_t kDefaultUpdate = 1, kDefaultFixedUpdate = 2, kDefaultLateUpdate = 4, kDefaultTriggerStay = 8;
  uint8_t defaultHooks_ = 0;
  inline static std::atomic<uint64_t> componentClock_{0};
  static void ComponentsChanged() { componentClock_.fetch_add(1, std::memory_order_relaxed); }
  size_t liveIndex_ = SIZE_MAX;  // slot in the world's update list
};

class GameObject : public Object {
 public:
  ~GameObject() override;

  World& world() const { return *world_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Root/Child/Leaf" from the scene root down.
  std::string Path() const;

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Survives scene loads (root objects only).
  void DontDestroyOnLoad() { keepOnLoad_ = true; }
  bool KeptOnLoad() const { return keepOnLoad_; }

  // A prototype is the readable copy of a prefab: it is never awakened, stepped or shown.
  bool IsPrototype() const { return prototype_; }

  // Transform: local pose relative to the parent, world pose through the parents.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TransformChanged();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    TransformChanged();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    TransformChanged();
  }
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

  // Every change of the local pose or of the parent takes a stamp from one process-wide clock,
  // so that a reader (the physics) finds what moved without comparing poses: an object's world
  // pose is as it was at stamp s while neither it nor a parent has a later stamp.
  uint64_t TransformStamp() const { return transformStamp_; }
  static uint64_t TransformClock() { return transformClock_.load(std::memory_order_relaxed); }
  // Advances with every change of parent, anywhere.
  static uint64_t HierarchyClock() { return hierarchyClock_.load(std::memory_order_relaxed); }
  // Puts the object on `list` (nullptr: on none) each time its world pose changes after it was
  // last read: a reader that keeps poses (the physics) then looks only at the objects listed. The
  // pose is read now, and the reader reads it as it takes the object off the list.
  void ListPoseChanges(std::vector<const GameObject*>* list) {
    poseChanges_ = list;
    Pose();
  }

  GameObject* Parent() const { return parent_; }
  // Moves under a new parent (nullptr: a scene root). With keepWorldPose the object stays
  // where it is in the world; otherwise its local pose is kept.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::vector<GameObject*> Children() const;
  size_t SiblingIndex() const;
  bool IsChildOf(const GameObject* ancestor) const;
  // Finds a descendant by a relative path "a/b/c"; inactive objects are found too.
  GameObject* Find(std::string_view path) const;

  // Components.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested_) return p;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (auto& child : children_)
      if (auto p = child->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto p = o->GetComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls a method by name on the first component whose method of that name takes the
  // arguments; false when none does.
  bool CallMethod(const std::string& name, const Args& args = {}, const CallInfo& info = {});
  bool HasMethod(const std::string& name) const;

 private:
  friend class World;
  friend class Component;
  GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  void Attach(std::unique_ptr<Component> c);
  void TransformChanged() {
    transformStamp_ = transformClock_.fetch_add(1, std::memory_order_relaxed) + 1;
    PoseChanged();
  }
  // The world pose, worked out through the parents when it or a parent has changed since the
  // last read: the physics reads the poses of every collider each step.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const WorldPose& Pose() const;
  // Marks the kept world pose of the object and of everything below it out of date.
  void PoseChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested_) out.push_back(p);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  World* world_;
  std::string name_;
  GameObject* parent_ = nullptr;
  uint64_t transformStamp_ = 0;  // next to the parent: readers walk up through both
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  // Kept world pose; when it is out of date, so are those of all the objects below.
  mutable WorldPose pose_;
  mutable bool poseStale_ = true;
  std::vector<const GameObject*>* poseChanges_ = nullptr;  // see ListPoseChanges
  inline static std::atomic<uint64_t> transformClock_{0};
  inline static std::atomic<uint64_t> hierarchyClock_{0};
  int layer_ = 0;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool keepOnLoad_ = false;
  bool prototype_ = false;
  bool destroyRequested_ = false;
  bool dying_ = false;  // being torn down now: what is attached to it from here on never wakes
};

// Switches the object, or the object a component sits on, on or off; an empty or dead
// reference is left alone.
template <class T>
void SetActive(const Ref<T>& target, bool on) {
  T* p = target.Get();
  if constexpr (std::is_base_of_v<GameObject, T>) {
    if (p) p->SetActive(on);
  } else {
    if (p) p->gameObject().SetActive(on);
  }
}

}  // namespace engine
