#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/guarded.h"

namespace engine {
namespace {

using detail::Guarded;
using detail::RunGuarded;

// Worlds may be stepped on different threads; each has its own current one.
thread_local World* gCurrent = nullptr;
constexpr double kEpsilon = 1e-9;

bool SafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  std::istringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace

struct World::Timer {
  uint64_t id;
  Component* owner;
  std::shared_ptr<LifeToken> token;
  std::string method;
  double due;
  double rate;  // below zero: a single call
  bool cancelled = false;
};

struct World::RoutineSlot {
  uint64_t id;
  Component* owner;
  std::shared_ptr<LifeToken> token;
  std::string name;
  Routine::Handle handle;
  bool running = false;
  bool finished = false;
};

// ---- languages ---------------------------------------------------------------------------

SystemLanguage LanguageFromLocale(const std::string& locale) {
  std::string l = locale.substr(0, 2);
  std::transform(l.begin(), l.end(), l.begin(), ::tolower);
  if (l == "ko") return SystemLanguage::Korean;
  if (l == "ja") return SystemLanguage::Japanese;
  if (l == "en") return SystemLanguage::English;
  return SystemLanguage::Other;
}

const char* LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English: return "English";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Other: break;
  }
  return "Other";
}

// ---- logging -----------------------------------------------------------------------------

void Log(LogLevel level, const std::string& message) {
  World* w = World::CurrentOrNull();
  std::ostringstream line;
  line << '[' << std::fixed << std::setprecision(3) << std::setw(9) << (w ? w->RealTime() : 0.0) << "] ";
  if (w) line << '[' << w->Name() << "] ";
  if (level == LogLevel::Warning) line << "warning: ";
  if (level == LogLevel::Error) line << "error: ";
  line << message;
  if (w && w->GetLogSink()) w->GetLogSink()(level, line.str());
  else std::cerr << line.str() << '\n';
}

// ---- prefabs -----------------------------------------------------------------------------

Prefab::Prefab(World& world, std::string path, Builder builder)
    : world_(world), path_(std::move(path)), builder_(std::move(builder)) {
  size_t slash = path_.rfind('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Prefab::~Prefab() = default;

const GameObject& Prefab::Read() const {
  if (!prototype_) {
    World::Scope scope(world_);
    bool was = world_.buildingPrototype_;
    world_.buildingPrototype_ = true;
    prototype_ = world_.MakeObject(name_);
    // A failed builder leaves the prototype as far as it got, like a failed Instantiate.
    RunGuarded([&] { return Concat("reading ", path_); }, [&] { builder_(*prototype_); });
    world_.buildingPrototype_ = was;
  }
  return *prototype_;
}

// ---- world -------------------------------------------------------------------------------

World::World(std::string name, uint64_t seed) : name_(std::move(name)), random_(seed), assetDir_(HORDE_ASSET_DIR) {
  if (const char* dir = std::getenv("HORDE_ASSETS")) assetDir_ = dir;
}

World::~World() {
  Scope scope(*this);
  Shutdown();
  // Destroy the scene with its callbacks while services still exist, then the rest. Objects
  // that callbacks create from here on are destroyed without waking, so the loop ends.
  tearingDown_ = true;
  while (!roots_.empty()) DestroyNow(*roots_.back());
  while (!routines_.empty()) {
    // Freeing a frame runs its locals' destructors, which may stop or start routines.
    auto slots = std::move(routines_);
    routines_.clear();
    for (auto& slot : slots) slot->handle.destroy();
  }
  prefabs_.clear();
  services_.clear();
}

void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  Scope scope(*this);
  ForEachService("OnQuit", [&](Service& s) { s.OnQuit(*this); });
}

World& World::Current() {
  if (!gCurrent) throw std::logic_error("no current world");
  return *gCurrent;
}
World* World::CurrentOrNull() { return gCurrent; }
World::Scope::Scope(World& w) : previous_(gCurrent) { gCurrent = &w; }
World::Scope::~Scope() { gCurrent = previous_; }

std::unique_ptr<GameObject> World::MakeObject(std::string name) {
  auto o = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  o->prototype_ = buildingPrototype_;
  return o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto o = MakeObject(std::move(name));
  GameObject& ref = *o;
  if (parent) {
    o->parent_ = parent;
    o->prototype_ = parent->prototype_;
    o->dying_ = parent->dying_;
    parent->children_.push_back(std::move(o));
  } else if (buildingPrototype_) {
    throw std::logic_error("a prefab builder must create its objects under the root it is given");
  } else {
    roots_.push_back(std::move(o));
  }
  return ref;
}

template <class Place>
GameObject* World::InstantiateWith(const Prefab& prefab, GameObject* parent, Place&& place) {
  Scope scope(*this);
  GameObject& root = CreateObject(prefab.Name(), parent);
  BeginBatch();
  // A failed builder leaves the tree as far as it got; it is placed and wakes all the same.
  RunGuarded([&] { return Concat("building ", prefab.Path()); }, [&] { prefab.Build(root); });
  place(root);
  EndBatch();
  return &root;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
  Scope scope(*this);
  const GameObject& proto = prefab.Read();
  return InstantiateWith(prefab, parent, [&](GameObject& root) {
    root.SetLocalPosition(proto.LocalPosition());
    root.SetLocalRotation(proto.LocalRotation());
  });
}

GameObject* World::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  return InstantiateWith(prefab, parent, [&](GameObject& root) {
    root.SetPosition(position);
    root.SetRotation(rotation);
  });
}

void World::Destroy(GameObject* object) {
  if (!object || !object->Alive() || object->destroyRequested_ || object->prototype_) return;
  object->destroyRequested_ = true;
  destroyObjects_.push_back(Ref<GameObject>(object));
}

void World::Destroy(Component* component) {
  if (!component || !component->Alive() || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(Ref<Component>(component));
}

GameObject* World::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first || r->destroyRequested_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (auto found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

// ---- resources ---------------------------------------------------------------------------

void World::RegisterPrefab(const std::string& path, Prefab::Builder builder) {
  prefabs_[path] = std::make_unique<Prefab>(*this, path, std::move(builder));
}

const Prefab* World::LoadPrefab(const std::string& path) const {
  auto it = prefabs_.find(path);
  return it == prefabs_.end() ? nullptr : it->second.get();
}

void World::RegisterBytes(const std::string& path, std::string bytes) { bytes_[path] = std::move(bytes); }

std::optional<std::string> World::LoadBytes(const std::string& path) const {
  if (auto it = bytes_.find(path); it != bytes_.end()) return it->second;
  if (!SafeRelativePath(path)) return std::nullopt;
  for (const char* ext : {"", ".bytes", ".txt"}) {
    std::ifstream in(assetDir_ + "/" + path + ext, std::ios::binary);
    if (!in) continue;
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
  }
  return std::nullopt;
}

// ---- scenes ------------------------------------------------------------------------------

void World::RegisterScene(int index, std::function<void(World&)> builder) { scenes_[index] = std::move(builder); }

void World::LoadScene(int index) { pendingScene_ = index; }

void World::ProcessSceneLoad() {
  if (!pendingScene_) return;
  int index = *pendingScene_;
  pendingScene_.reset();
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    LogError("scene ", index, " does not exist");
    return;
  }
  // Held weakly: an OnDestroy may take another doomed object with it.
  std::vector<Ref<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->keepOnLoad_) doomed.emplace_back(r.get());
  for (auto& ref : doomed)
    if (GameObject* o = ref.Get()) {
      o->destroyRequested_ = true;
      DestroyNow(*o);
    }
  ProcessDestroys();
  activeScene_ = index;
  auto build = it->second;  // the builder may register scenes itself
  BeginBatch();
  bool built = RunGuarded([&] { return Concat("building scene ", index); }, [&] { build(*this); });
  EndBatch();
  if (built) LogInfo("scene ", index, " loaded");
}

// ---- creation, activation, destruction ---------------------------------------------------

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
  if (c.enabled_ && c.gameObject().ActiveInHierarchy()) {
    Guarded("OnEnable", c, [&] { c.OnEnable(); });
    if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
  }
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
      Guarded("OnEnable", *c, [&] { c->OnEnable(); });
      if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    }
  }
  for (GameObject* child : root.Children())
    if (child->active_) AwakenTree(*child);
}

void World::DisableTree(GameObject& root) {
  // By index: an OnDisable may add components to the object.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    if (c->awoken_ && c->enabled_) Guarded("OnDisable", *c, [&] { c->OnDisable(); });
    StopRoutines(*c, nullptr, 0);
  }
  for (GameObject* child : root.Children())
    if (child->active_) DisableTree(*child);
}

void World::ForgetComponent(Component& c) {
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) live_[c.liveIndex_] = nullptr;
  c.liveIndex_ = SIZE_MAX;
  CancelTimers(c, nullptr);
  StopRoutines(c, nullptr, 0);
}

void World::DestroyNow(Component& c) {
  bool wasOn = c.awoken_ && c.enabled_ && c.gameObject().ActiveInHierarchy();
  if (wasOn) Guarded("OnDisable", c, [&] { c.OnDisable(); });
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
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  if (it != list.end()) list.erase(it);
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
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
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

// ---- the frame ---------------------------------------------------------------------------

void World::RunStarts() {
  bool progress = true;
  while (progress && !pendingStart_.empty()) {
    progress = false;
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

template <class F>
void World::ForEachService(const char* hook, F&& f) {
  // By index: services are added on first use, from another service's hook too.
  for (size_t i = 0; i < services_.size(); ++i) {
    Service& s = *services_[i];
    RunGuarded([&] { return Concat(hook, " of a service"); }, [&] { f(s); });
  }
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

// ---- timers ------------------------------------------------------------------------------

namespace {
// Orders the timer heap: the earliest due time on top, then the earliest scheduled.
struct LaterTimer {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a->due > b->due || (a->due == b->due && a->id > b->id);
  }
};

// The first due time after `now` on the rhythm of `due` and `rate`: a repeating call that
// fell behind (a long frame, a period shorter than a frame) skips the calls it missed.
double NextDue(double due, double rate, double now) {
  due += rate;
  if (due <= now + kEpsilon) due += (std::floor((now + kEpsilon - due) / rate) + 1) * rate;
  return due;
}

}  // namespace

void World::AddTimer(Component& c, const std::string& method, double delay, double rate) {
  int parameters = c.Methods().ParameterCount(method);
  if (parameters < 0) {
    LogWarning(c.gameObject().Name(), " has no method \"", method, "\" to call");
    return;
  }
  if (parameters > 0) {
    LogError(c.gameObject().Name(), ": \"", method, "\" takes parameters and cannot be called by a timer");
    return;
  }
  auto timer = std::make_unique<Timer>(
      Timer{nextId_++, &c, c.Token(), method, Time() + std::max(0.0, delay), rate > 0 ? rate : -1});
  // Scheduled from a timed call: it waits for the next frame's pass, so a call that schedules
  // itself cannot run again and again in one pass.
  if (inTimerPass_) {
    timersAdded_.push_back(std::move(timer));
    return;
  }
  timers_.push_back(std::move(timer));
  std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
}

void World::CancelTimers(const Component& c, const std::string* method) {
  auto matches = [&](const std::unique_ptr<Timer>& t) {
    return t->owner == &c && (!method || t->method == *method);
  };
  std::erase_if(timersAdded_, matches);
  for (auto& t : timers_)
    if (!t->cancelled && matches(t)) {
      t->cancelled = true;
      ++cancelledTimers_;
    }
  // Cancelled timers leave the heap when they come due; drop them early once they are many.
  if (cancelledTimers_ > 64 && cancelledTimers_ * 2 > timers_.size()) {
    std::erase_if(timers_, [](auto& t) { return t->cancelled; });
    std::make_heap(timers_.begin(), timers_.end(), LaterTimer{});
    cancelledTimers_ = 0;
  }
}

bool World::HasTimer(const Component& c, const std::string* method) const {
  auto matches = [&](auto& t) {
    return !t->cancelled && t->token->alive && t->owner == &c && (!method || t->method == *method);
  };
  return std::any_of(timers_.begin(), timers_.end(), matches) ||
         std::any_of(timersAdded_.begin(), timersAdded_.end(), matches);
}

void World::RunTimers() {
  // Due timers run in the order of their due time, then of their scheduling. A repeating
  // timer goes back into the heap before its call, so the call may cancel it; its next due
  // time lies after this frame.
  inTimerPass_ = true;
  while (!timers_.empty() && timers_.front()->due <= frameTime_ + kEpsilon) {
    std::pop_heap(timers_.begin(), timers_.end(), LaterTimer{});
    std::unique_ptr<Timer> t = std::move(timers_.back());
    timers_.pop_back();
    if (t->cancelled) {
      if (cancelledTimers_ > 0) --cancelledTimers_;
      continue;
    }
    if (!t->token->alive) continue;
    Component* owner = t->owner;
    std::string method = t->method;
    if (t->rate > 0) {
      t->due = NextDue(t->due, t->rate, frameTime_);
      timers_.push_back(std::move(t));
      std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
    }
    Guarded("a timed call", *owner, [&] { owner->CallMethod(method); });
  }
  inTimerPass_ = false;
  for (auto& t : timersAdded_) {
    timers_.push_back(std::move(t));
    std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
  }
  timersAdded_.clear();
}

// ---- routines ----------------------------------------------------------------------------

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

void World::ResumeRoutines(bool physicsPhase) {
  // Routines started during this pass wait for the next one. Conditions and steps may stop
  // routines, switch objects off or start routines: no slot is freed before the pass ends.
  ++routinePasses_;
  size_t n = routines_.size();
  std::vector<RoutineSlot*> due;
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot* s = routines_[i].get();
    if (s->finished || !s->token->alive) continue;
    const RoutineWait& w = s->handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::PhysicsStep: ready = physicsPhase; break;
      case RoutineWait::Kind::Frame: ready = !physicsPhase; break;
      case RoutineWait::Kind::Seconds: ready = !physicsPhase && w.deadline <= frameTime_ + kEpsilon; break;
      case RoutineWait::Kind::Until: ready = !physicsPhase && ConditionHolds(*s); break;
      case RoutineWait::Kind::None: ready = !physicsPhase; break;
    }
    if (ready) due.push_back(s);
  }
  for (RoutineSlot* s : due)
    if (!s->finished && s->token->alive) Resume(*s);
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
    if (ended(*it)) done.push_back(std::move(*it));
    else *keep++ = std::move(*it);
  }
  routines_.erase(keep, routines_.end());
  for (auto& slot : done) slot->handle.destroy();
}

}  // namespace engine
