#pragma once
// The physics service's state, shared by the files of platform/physics/. Bullet's types are
// only named here, but for its transform, which a riding trigger keeps by value; the other
// headers stay inside the .cpp files.
#include <LinearMath/btTransform.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;

namespace engine::physics_detail {

// Bullet objects carry one of these kinds in their user index, and the state in their user
// pointer.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Bullet keeps contact points a little before shapes touch; closer than this counts, and
// trigger pairs are tested to the same distance.
inline constexpr float kTouchDistance = 0.005f;

// A world pose, compared exactly to notice moves made by code.
struct Pose {
  Vec3 position;
  Quat rotation;
  friend bool operator==(const Pose&, const Pose&) = default;
};

struct BodyState;

// A switched-on collider: its shape, and where the shape lives in the Bullet world (in its
// body's compound when it is solid and has a body, else in an object of its own).
struct Impl;
struct ColliderState {
  ColliderState(Collider& c, const Impl& owner);
  ~ColliderState();
  Collider* collider;
  const Impl* owner;
  uint64_t id = 0;  // the collider's
  // Shared by colliders of the same shape and size, except for a part of a compound, which
  // has its own (the shape names its part to Bullet's part-pair hook).
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // when not in a compound
  BodyState* body = nullptr;                  // the body it moves with
  bool inCompound = false;
  bool placed = false;
  bool replace = false;  // to be taken out and placed anew at the next sync
  bool trigger = false;  // as placed
  uint64_t shapeVersion = 0;
  Vec3 scale;
  Pose pose;  // local to the body, in a compound
  // The bounds the broadphase has for an object of its own: a little larger than the shape,
  // so that one that moves a little (a trigger riding on a body) leaves the broadphase alone.
  bool bounded = false;
  Vec3 boundsMin, boundsMax;
  Vec3 boundsCentre;        // of the shape's own bounds when they were set
  Vec3 shapeMin, shapeMax;  // the shape's own bounds, as of its last move
  // The shape's bounds at a pose, as Bullet works them out, without asking the shape: half
  // extents turned with the pose (a box, a capsule), or not (a sphere).
  enum class Reach : uint8_t { Turned, Fixed, AskShape };
  Reach reach = Reach::AskShape;
  btVector3 halfReach{0, 0, 0};
  // A trigger riding on a body: its transform relative to the body's Bullet object, as last
  // worked out from the objects between the two.
  bool onBodyKnown = false;
  btTransform onBody;
  bool rideQueued = false;  // in Impl::riding
  bool poseListed = false;  // without a body: its object was listed as moved (Impl::movedStatics)
  size_t slot = 0;          // in Impl::watched
};

// A switched-on rigid body: a Bullet rigid body whose compound holds its solid colliders.
struct BodyState {
  explicit BodyState(Rigidbody& r);
  ~BodyState();
  Rigidbody* rigidbody;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  // Whether Bullet sees its one solid part's shape instead of the compound (ChooseShape).
  bool Direct() const;
  std::vector<ColliderState*> children;  // in the compound's child order
  std::vector<ColliderState*> riders;    // its colliders in objects of their own (triggers)
  // The outermost switched-on body on its object or above: colliders of bodies with the same
  // outer body are of one object tree and never meet.
  BodyState* outer = this;
  uint64_t configVersion = 0;
  bool configured = false;
  bool kinematic = false;  // as configured
  bool poseStale = true;   // Bullet has not been given the object's pose yet
  Pose synced;             // the object's pose after the last write-back or teleport
  Vec3 scale;              // the object's, as of the last pose sync
  bool rescaled = true;    // the scale changed in the pose sync under way
  bool inWorld = false;
};

// One callback to deliver: `receiver`'s side learns about `other`.
struct Event {
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  Kind kind;
  Ref<Collider> receiver;
  Ref<Collider> other;
  Vec3 point;
  Vec3 normal;  // from other to receiver
};

// Two touching colliders, keyed by their ids (lower first) and whether a trigger is involved.
struct PairKey {
  uint64_t low;
  uint64_t high;
  bool trigger;
  friend auto operator<=>(const PairKey&, const PairKey&) = default;
};
struct Touch {
  PairKey key;
  Ref<Collider> low;
  Ref<Collider> high;
  Vec3 point;
  Vec3 normal;           // from high to low
  bool entered = false;  // in the last step
};
// A touch the step found, before it is matched with those of the step before.
struct Found {
  PairKey key;
  Collider* low;
  Collider* high;
  Vec3 point;
  Vec3 normal;         // from high to low
  uint32_t order = 0;  // in the step's list, as found
};

// A stay that reached no handler on either side when the step's touches were matched: it is
// delivered only if something that could change that happened before its turn.
struct QuietStay {
  size_t position;  // in Impl::events: it comes before the event there
  uint64_t low, high;
};

// The names of layers and which layers meet.
class LayerTable {
 public:
  LayerTable();
  bool SetName(int layer, const std::string& name);
  int Find(std::string_view name) const;
  const std::string& Name(int layer) const;
  void SetMeet(int a, int b, bool meet);
  bool Meet(int a, int b) const;
  static int Clamp(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

 private:
  std::array<std::string, kLayerCount> names_;
  std::array<LayerMask, kLayerCount> meets_;
};

// The Bullet shape of a collider at the given scale of its object (shapes.cpp).
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale);

// Hands out one shape for all colliders of the same kind and size (shapes.cpp).
class ShapeCache {
 public:
  ShapeCache();
  ~ShapeCache();
  std::shared_ptr<btCollisionShape> Get(const Collider& c, Vec3 scale);

 private:
  struct Key;
  struct Entries;
  std::unique_ptr<Entries> entries_;
};

// Charges wall time to one StepTimes figure at a time: a part that runs inside another (a query
// from a callback) takes its time out of the outer one.
class StepClock {
 public:
  // From now on time goes to `to` (nothing when null); returns where it went before.
  double* Switch(double* to) {
    const auto now = std::chrono::steady_clock::now();
    if (current_) *current_ += std::chrono::duration<double>(now - since_).count();
    double* was = current_;
    current_ = to;
    since_ = now;
    return was;
  }

 private:
  double* current_ = nullptr;
  std::chrono::steady_clock::time_point since_;
};

// Time goes to `to` while it lives.
class Charged {
 public:
  Charged(StepClock& clock, double& to) : clock_(clock), was_(clock.Switch(&to)) {}
  ~Charged() { clock_.Switch(was_); }
  Charged(const Charged&) = delete;
  Charged& operator=(const Charged&) = delete;

 private:
  StepClock& clock_;
  double* was_;
};

struct Impl {
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Registration (components switching on and off).
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& r);
  void Unregister(Rigidbody& r);
  // Delivers, at once, the queued exits that tell others `c` has gone (it is being destroyed).
  void FlushExitsOf(Collider& c);
  // The collider's shape or kind changed: it is placed anew at the next sync.
  void ShapeChanged(const Collider& c);
  // The collider is taken out of Bullet and placed anew at the next sync, which drops the
  // contacts Bullet keeps for it.
  void Replace(const Collider& c);
  void ConfigChanged() { structureDirty = true; }

  // Brings Bullet in line with the scene: structure, shapes and poses. Only what changed since
  // the last sync is looked at: registrations and shape and body settings are queued, moves
  // are found by the objects' transform stamps.
  void Sync();
  void Step();

  // Lookups from Bullet objects.
  ColliderState* ColliderAt(const btCollisionObject* object, int child) const;
  BodyState* OwnerBody(const btCollisionObject* object) const;
  // The one collider a Bullet object stands for, if it stands for one.
  ColliderState* SoleCollider(const btCollisionObject* object) const;
  int LayerOf(const ColliderState& c) const;
  // Tests a pair of Bullet objects with a trigger among them, part against part, and keeps
  // the touching pairs in triggerTouches (contacts.cpp).
  void TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
  // The rules of who meets whom (see platform/physics.h).
  bool ObjectsMeet(const btCollisionObject* a, const btCollisionObject* b) const;
  bool CollidersMeet(const ColliderState& a, const ColliderState& b) const;
  static bool Ignored(const Collider& a, const Collider& b);

  // The nearest switched-on body on the collider's object or above.
  static Rigidbody* FindBody(const Collider& c);
  static bool SamePath(const Collider& c);
  // Whether a stay reported to the collider may reach a stay handler on its object or on its
  // body's: kept until a component is added, taken out or switched anywhere, a parent changes
  // or a body is switched (a handler found to be the default only ever drops out).
  static bool StaysReach(const Collider& c, const Collider::StaysFoundAt& now);
  static Collider::StaysFoundAt StaysClocks();  // as they stand now
  // A body was switched on or off (in any world): every collider looks for its body anew.
  static void BodySwitched();
  inline static std::atomic<uint64_t> bodySwitches{0};
  static Pose WorldPose(const GameObject& o) { return {o.Position(), o.Rotation()}; }
  // The shape's pose: in the world, or relative to its body's object.
  static Pose ColliderPose(const ColliderState& c);
  static Pose LocalPose(const BodyState& b, const ColliderState& c);

  LayerTable layers;
  Vec3 gravity{0, -9.81f, 0};
  bool quitting = false;

  std::unique_ptr<btCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  ShapeCache shapes;                                             // before the colliders, which hold its shapes
  std::map<uint64_t, std::unique_ptr<ColliderState>> colliders;  // by collider id
  std::map<uint64_t, std::unique_ptr<BodyState>> bodies;         // by body id
  std::vector<ColliderState*> watched;                           // every collider, for the scan of moves
  std::vector<uint64_t> restage;                                 // ids of colliders to look at in the next sync
  bool structureDirty = true;                                    // something is queued or a body's settings changed
  bool outersStale = true;                                       // a body came or went
  bool posesStale = true;                                        // a body has not been given its pose
  bool nested = false;                                           // some body lies in another body's tree
  bool stepping = false;                                         // the sync under way is the step's
  std::vector<ColliderState*> riding;                            // triggers whose body moved since the last sync
  std::vector<const GameObject*> movedStatics;                   // objects of colliders without a body that moved
  uint64_t syncedClock = 0;                                      // the transform clock as of the last pose sync
  uint64_t resolvedHierarchy = ~uint64_t{0};                     // the hierarchy clock as of the last full resolve
  uint64_t nextColliderId = 1;
  uint64_t nextBodyId = 1;

  QueryCounts queries;
  StepTimes times;
  StepClock clock;

  std::vector<Touch> touching;             // by key
  std::vector<Found> found;                // the step's touches
  std::vector<Found> triggerTouches;       // the step's trigger pairs, found as Bullet looks at its pairs
  std::vector<Touch> nextTouching, ended;  // kept to reuse their memory
  std::vector<Event> events;
  std::vector<QuietStay> quiet;     // by position
  Collider::StaysFoundAt quietAt;   // the clocks as the quiet stays were found
  std::vector<Component*> calling;  // the components a callback is being delivered to

 private:
  // bullet_world.cpp
  void SyncStructure();
  void ResolveOuters();
  void Restage(ColliderState& c);
  void Configure(BodyState& b);
  void UpdateMass(BodyState& b);
  void Place(ColliderState& c, BodyState* body);
  void Unplace(ColliderState& c);
  void SyncPoses();
  bool SyncBodyPose(BodyState& b);
  void QueueRiders(BodyState& b);
  void RideAlong(ColliderState& c);
  void ListMoves(ColliderState& c);
  void StopListingMoves(ColliderState& c);
  void MarkListedMoves();
  // The state of a component that is a collider placed here without a body, if it is one.
  ColliderState* PlacedWithoutBody(const Component& component) const;
  void SyncColliderPose(ColliderState& c, std::vector<BodyState*>& reshaped);
  bool MovesAsBodyDoes(const ColliderState& c, uint64_t since) const;
  void AabbChanged(btCollisionObject& object);
  void BoundsChanged(ColliderState& c);
  void ForgetPairs(btCollisionObject& object);
  void ApplyPushes();
  void WriteBack();
  void CompoundChanged(BodyState& b);
  void ChooseShape(BodyState& b);
  void RemoveBody(BodyState& b);
  // contacts.cpp
  void FindContacts();
  void QueueExits(const Collider& c);
  void Drain();
  void Deliver(const Event& e);
  void PushPair(Event::Kind kind, const Touch& t);
  void PushStay(const Touch& t);
  void DeliverQuiet(const QuietStay& q);
};

}  // namespace engine::physics_detail
