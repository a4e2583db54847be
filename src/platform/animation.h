#pragma once
// Animation: animators with typed parameters that drive a state machine of clips on one shared
// skeleton. Headless it runs exactly the same; drawing the poses is a renderer's business.
//
//   animation::Library& library = animation::LibraryOf(world);
//   library.RegisterBehaviour<HitExit>("Ani_HitExit");        // the game's state behaviours
//   auto& animator = avatar.AddComponent<animation::Animator>();
//   animator.SetController(library.FindController("Human"));  // assets/animation/Human.txt
//   animator.SetBool("Hit", true);                            // the state machine reacts in Update
//
// Content (formats in docs/content.md): the skeleton, the clips and one controller per rig.
// The library reads them from the world's assets on first use ("animation/skeleton",
// "animation/clips", "animation/<controller>"), unless a test has loaded its own text first.
//
// Each frame (Update, with the world's frame time) an animator with a controller:
//   1. advances the current state's time and fires the clip events passed on the way, in time
//      order, also several in one frame and across loop ends; an event calls the method of its
//      name on every component of the animator's object that has one (calls by name, see
//      platform/engine/methods.h);
//   2. takes at most one transition: those from any state first, then the current state's, in
//      content order; the first whose exit time has come and whose conditions all hold wins. The
//      state left calls its behaviours' OnStateExit, then the new state starts at time 0;
//   3. samples the current state's clip into the pose (bone positions interpolated linearly
//      between keys, rotations spherically), and writes it to the rig's bones when it has one.
//
// Parameters are read and set by name; an unknown name (or one of another type) reads as the
// type's default, sets nothing and is logged once per name and animator.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/engine.h"

namespace animation {

class Animator;

// ---- content -----------------------------------------------------------------------------

// One bone of the shared skeleton, at rest, in model space (y up). A bone with an attach name
// drives the model's object of that name (the character look's attach points).
struct Bone {
  std::string name;
  engine::Vec3 rest;
  std::string attach;  // empty: a bone no object follows
};

struct Skeleton {
  std::vector<Bone> bones;
  // Index of the bone, or -1.
  int Find(std::string_view name) const;
};

// A bone's pose in model space.
struct BonePose {
  engine::Vec3 position;
  engine::Quat rotation;
};
using Pose = std::vector<BonePose>;  // indexed like Skeleton::bones

struct Key {
  float time = 0;
  BonePose pose;
};

// A clip: per bone a track of keys in time order, and method calls at points in time.
struct Clip {
  struct Track {
    int bone = 0;
    std::vector<Key> keys;
  };
  struct Event {
    float time = 0;
    std::string method;
  };
  std::string name;
  float length = 1;
  std::vector<Track> tracks;
  std::vector<Event> events;  // in time order

  // Bones without a track keep their rest pose.
  void Sample(float time, const Skeleton& skeleton, Pose& out) const;
};

enum class ParameterType { Bool, Int, Float };
using ParameterValue = std::variant<bool, int, float>;

struct ParameterDef {
  std::string name;
  ParameterValue initial;  // its type is the parameter's type
  ParameterType Type() const { return static_cast<ParameterType>(initial.index()); }
};

struct Condition {
  enum class Op { True, False, Equals, NotEquals, Greater, Less };
  int parameter = 0;  // index into the controller's parameters
  Op op = Op::True;
  float operand = 0;
};

struct Transition {
  int from = -1;  // -1: from any state (never to the state it is in)
  int to = 0;
  std::optional<float> exitTime;  // normalized time (1: one full length) from which it may fire
  std::vector<Condition> conditions;
};

struct State {
  std::string name;
  std::shared_ptr<const Clip> clip;
  float length = 1;  // seconds for one play of the clip
  bool loop = false;
  std::vector<std::string> behaviours;  // called, in this order, when the state is left
};

// A controller: what one rig's animators share.
struct Controller {
  std::string name;
  std::vector<ParameterDef> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int start = 0;
  std::shared_ptr<const Skeleton> skeleton;

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
};

// Attached to states by the controller's content and made by the game's registration; each
// animator gets its own instance per state, on the first time it leaves that state.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateExit(Animator& animator) = 0;
};

// ---- the library: the content of one world -------------------------------------------------

class Library : public engine::Service {
 public:
  using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

  // Loaders of content text; false (logged, "animation/<file>, line N: why") for text that is
  // refused as a whole. Clips need the skeleton, controllers the clips.
  bool LoadSkeleton(std::string_view text);
  bool LoadClips(std::string_view text);
  bool LoadController(const std::string& name, std::string_view text);

  // The content, read from the assets on first use; empty when missing or refused (logged).
  std::shared_ptr<const Skeleton> GetSkeleton();
  std::shared_ptr<const Clip> FindClip(const std::string& name);
  // Controller names are letters, digits and '_'.
  std::shared_ptr<const Controller> FindController(const std::string& name);

  void RegisterBehaviour(const std::string& name, BehaviourFactory factory);
  template <class T>
  void RegisterBehaviour(const std::string& name) {
    RegisterBehaviour(name, [] { return std::make_unique<T>(); });
  }
  // Null for a name nobody registered.
  std::unique_ptr<StateBehaviour> MakeBehaviour(const std::string& name) const;

  explicit Library(engine::World& world) : world_(&world) {}

 private:
  engine::World* world_;
  std::shared_ptr<const Skeleton> skeleton_;
  std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const Controller>> controllers_;
  std::unordered_map<std::string, BehaviourFactory> behaviours_;
  bool skeletonTried_ = false, clipsTried_ = false;
  std::unordered_set<std::string> controllersTried_;
};

// The world's library, added on first use.
Library& LibraryOf(engine::World& world);

// ---- components ------------------------------------------------------------------------------

// A rig: what a model gives its animator so that the pose reaches its bones. The animator
// drives the objects below it named after the skeleton's attach names, each from the local
// position it had when the rig was given (the model's own proportions).
class Rig : public engine::Component {
 public:
  std::string name;  // where the rig comes from, for logs and tests
};

class Animator : public engine::Component {
 public:
  // The rig in use; empty while none is set (the state machine runs regardless). A change is
  // taken up at the next frame.
  engine::Ref<Rig> rig;

  // Starts the controller's start state with every parameter at its initial value; null stops
  // the animator.
  void SetController(std::shared_ptr<const Controller> controller);
  const Controller* GetController() const { return controller_.get(); }

  bool GetBool(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  bool HasParameter(const std::string& name, ParameterType type) const;

  // The parameters as one compact snapshot, in the controller's order, for the state stream:
  // as engine values (bool, int, float each) or as bytes (a count, the bools as bits, then
  // each int and float as 4 little-endian bytes). Applying one that does not fit this
  // controller (another count, type or length, or a float that is not finite) changes nothing
  // and returns false.
  engine::ValueList ExportParameters() const;
  bool ApplyParameters(const engine::ValueList& values);
  std::string ExportBytes() const;
  bool ApplyBytes(std::string_view bytes);

  // The current state ("" without a controller), its time in seconds and in lengths.
  const std::string& CurrentState() const;
  float StateTime() const { return stateTime_; }
  float NormalizedTime() const;
  // The pose of the last frame (the rest pose before the first), by bone name.
  std::optional<BonePose> BonePoseOf(std::string_view bone) const;
  const Pose& CurrentPose() const { return pose_; }

  void Update() override;

 private:
  struct BoundBone {
    int bone;
    engine::Ref<engine::GameObject> object;
    engine::Vec3 rest;
  };
  int IndexOf(const std::string& name, ParameterType type) const;
  template <class T>
  T Get(const std::string& name, ParameterType type) const;
  template <class T>
  void Set(const std::string& name, ParameterType type, T value);
  void WarnOnce(const std::string& name, ParameterType type) const;
  void Advance(float dt);
  bool FireEvents(float from, float to, bool fromEntry);
  void CallEvent(const std::string& method);
  bool TakeTransition();
  bool Holds(const Transition& t) const;
  void Leave(int state);
  void Enter(int state);
  void BindRig();
  void ApplyPose();

  std::shared_ptr<const Controller> controller_;
  std::vector<ParameterValue> values_;
  int state_ = -1;
  float stateTime_ = 0;
  bool freshState_ = true;  // events at time 0 of the state are still to fire
  Pose pose_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // per state, made on first exit
  std::vector<bool> behavioursMade_;
  engine::Ref<Rig> boundRig_;  // the rig whose bones bound_ holds
  std::vector<BoundBone> bound_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace animation
