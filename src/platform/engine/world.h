#pragma once
// The world: everything one client has. Several worlds can live in one process; they are
// stepped in turn. The current world (one per thread) is the one whose game code is running:
// every call that runs callbacks (Step, Instantiate, AddComponent, SetActive, SetEnabled,
// StartRoutine, calls by name, SetPaused, Shutdown, the destructor...) makes its world current.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace engine {

enum class SystemLanguage { English, Korean, Japanese, Other };
// Maps a locale name ("ko_KR.UTF-8", "ja", "en_US") to a language; anything else is Other.
SystemLanguage LanguageFromLocale(const std::string& locale);
const char* LanguageName(SystemLanguage language);

// What the application asks of the device.
struct Application {
  static constexpr int kSleepNever = -1;
  static constexpr int kSleepSystem = -2;
  int targetFrameRate = -1;
  int sleepTimeout = kSleepSystem;
  SystemLanguage systemLanguage = SystemLanguage::English;
  bool isIOS = false;
};

// A platform service living in a world (network client, audio, stores, ...). Its hooks run
// at fixed points of the frame (see platform/engine.h).
class Service {
 public:
  virtual ~Service() = default;
  virtual void OnFrameBegin(World&) {}
  virtual void OnPhysicsStep(World&) {}
  virtual void OnFrameEnd(World&) {}
  virtual void OnApplicationPause(World&, bool /*paused*/) {}
  virtual void OnQuit(World&) {}
};

class World {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kHeadlessFrame = 1.0 / 60.0;
  static constexpr double kMaxFrameDelta = 0.25;

  explicit World(std::string name = "world", uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being stepped (or made current by a Scope). Fails loudly when there is none.
  static World& Current();
  static World* CurrentOrNull();
  class Scope {
   public:
    explicit Scope(World& w);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  const std::string& Name() const { return name_; }

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a prefab's tree; creation callbacks of the whole tree run inside this call. The
  // root takes the prefab's own pose as its local pose under the parent.
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  // The same, with the root placed at a pose in the world.
  GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // Takes effect at the end of the frame; destroying twice is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // "Root/Child/Leaf": from the scene roots down; inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> Roots() const;

  // Resources.
  void RegisterPrefab(const std::string& path, Prefab::Builder builder);
  const Prefab* LoadPrefab(const std::string& path) const;
  void RegisterBytes(const std::string& path, std::string bytes);
  // Raw bytes registered under the path, else the file assets/<path>[.bytes|.txt]. Paths that
  // climb out of the asset folder are refused.
  std::optional<std::string> LoadBytes(const std::string& path) const;
  void SetAssetDir(std::string dir) { assetDir_ = std::move(dir); }
  const std::string& AssetDir() const { return assetDir_; }

  // Scenes: builders registered by index, loaded at the end of the frame.
  void RegisterScene(int index, std::function<void(World&)> builder);
  void LoadScene(int index);
  int ActiveScene() const { return activeScene_; }

  // Time. In a physics step Time() is the step's time; in a frame, the frame's.
  double Time() const { return inPhysicsStep_ ? fixedTime_ : frameTime_; }
  double RealTime() const { return frameTime_; }
  double DeltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : frameDelta_; }
  uint64_t FrameCount() const { return frameCount_; }
  uint64_t PhysicsStepCount() const { return stepCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

  // Runs one frame of the given length: as many physics steps as fit, then the frame.
  void Step(double frameDelta);
  // Runs whole headless frames until `seconds` more have passed.
  void RunFor(double seconds, double frameDelta = kHeadlessFrame);

  Random& Rng() { return random_; }
  Application& App() { return app_; }

  // Calls OnApplicationPause on every awake component.
  void SetPaused(bool paused);
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Runs every service's OnQuit once (a clean exit); the destructor does so too.
  void Shutdown();

  // Services. A service may be added at any time, from a hook of another one too; it takes
  // part from the next hook on.
  template <class T, class... A>
  T& AddService(A&&... args) {
    services_.push_back(std::make_unique<T>(std::forward<A>(args)...));
    return static_cast<T&>(*services_.back());
  }
  template <class T>
  T* GetService() const {
    for (auto& s : services_)
      if (auto p = dynamic_cast<T*>(s.get())) return p;
    return nullptr;
  }

  // One weak slot per type, for the instance a class publishes for its world (the hub).
  template <class T>
  void SetSingleton(T* instance) {
    singletons_[typeid(T)] = Ref<Object>(instance);
  }
  template <class T>
  T* GetSingleton() const {
    auto it = singletons_.find(typeid(T));
    return it == singletons_.end() ? nullptr : static_cast<T*>(it->second.Get());
  }

  void SetLogSink(LogSink sink) { logSink_ = std::move(sink); }
  const LogSink& GetLogSink() const { return logSink_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Prefab;
  struct Timer;
  struct RoutineSlot;

  // Creation batches: components attached inside one are awakened when it closes.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  template <class Place>
  GameObject* InstantiateWith(const Prefab& prefab, GameObject* parent, Place&& place);
  void OnAttached(Component& c);
  void AwakenTree(GameObject& root);
  void Awaken(Component& c);
  void SwitchOn(Component& c);
  void SwitchOff(Component& c);
  void DisableTree(GameObject& root);
  // Ends the routines of every component in the tree, those that its OnDisables started too.
  void StopTreeRoutines(const GameObject& root);
  void RunStarts();
  // Calls f on every started, switched-on component in an active object whose `hook` (one of
  // Component's kDefault bits) is not known to be the default.
  template <class F>
  void ForEachStarted(uint8_t hook, F&& f);
  void DestroyNow(GameObject& object);
  void DestroyChildren(GameObject& object);
  static void MarkTreeDying(GameObject& root);
  void DestroyNow(Component& component);
  void ForgetComponent(Component& c);
  void ProcessDestroys();
  void ProcessSceneLoad();
  void PhysicsStep();
  void Frame();
  template <class F>
  void ForEachService(const char* hook, F&& f);
  void RunTimers();
  bool ConditionHolds(RoutineSlot& slot);
  bool MayResume(RoutineSlot& slot);
  void ResumeRoutines(bool physicsPhase);
  void Resume(RoutineSlot& slot);
  void SweepRoutines();
  void CompactLive();
  std::unique_ptr<GameObject> MakeObject(std::string name);

  // Scheduler services for components.
  void AddTimer(Component& c, const std::string& method, double delay, double rate);
  void CancelTimers(const Component& c, const std::string* method);
  bool HasTimer(const Component& c, const std::string* method) const;
  RoutineHandle AddRoutine(Component& c, const std::string& name, Routine routine);
  void StopRoutines(const Component& c, const std::string* name, uint64_t id);
  int CountRoutines(const Component& c, const std::string* name, uint64_t id) const;

  std::string name_;
  Random random_;
  Application app_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> live_;  // every attached component, in attach order; holes are null
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  int batchDepth_ = 0;
  bool buildingPrototype_ = false;

  std::vector<std::unique_ptr<Timer>> timers_;       // a heap, earliest due on top
  std::vector<std::unique_ptr<Timer>> timersAdded_;  // scheduled during the timer pass, for the next one
  size_t cancelledTimers_ = 0;
  bool inTimerPass_ = false;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  int routinePasses_ = 0;  // inside a pass, stopped routines stay listed until it ends
  uint64_t nextId_ = 1;

  std::unordered_map<std::string, std::unique_ptr<Prefab>> prefabs_;
  std::unordered_map<std::string, std::string> bytes_;
  std::string assetDir_;
  std::map<int, std::function<void(World&)>> scenes_;
  std::optional<int> pendingScene_;
  int activeScene_ = -1;

  double frameTime_ = 0;
  double fixedTime_ = 0;
  double frameDelta_ = kHeadlessFrame;
  uint64_t frameCount_ = 0;
  uint64_t stepCount_ = 0;
  bool inPhysicsStep_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool tearingDown_ = false;  // in the destructor: what is created from here on never wakes

  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Ref<Object>> singletons_;
  LogSink logSink_;
};

// Shorthands on the current world, in the engine's usual spelling.
namespace Resources {
inline const Prefab* Load(const std::string& path) { return World::Current().LoadPrefab(path); }
inline std::optional<std::string> LoadBytes(const std::string& path) { return World::Current().LoadBytes(path); }
}  // namespace Resources
namespace SceneManager {
inline void LoadScene(int index) { World::Current().LoadScene(index); }
}  // namespace SceneManager
inline GameObject* Instantiate(const Prefab& p, GameObject* parent = nullptr) {
  return World::Current().Instantiate(p, parent);
}
inline GameObject* Instantiate(const Prefab& p, Vec3 pos, Quat rot, GameObject* parent = nullptr) {
  return World::Current().Instantiate(p, pos, rot, parent);
}
inline void Destroy(GameObject* o) {
  if (o) o->world().Destroy(o);
}
inline void Destroy(Component* c) {
  if (c) c->world().Destroy(c);
}

}  // namespace engine
