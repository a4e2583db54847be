#pragma once
// Physics: rigid bodies, colliders, triggers, layers and rays, stepped with the engine's fixed
// 0.02 s physics step.
//
//   engine::Physics& physics = engine::PhysicsOf(world);     // the world's physics service
//   physics.SetLayerName(8, "Land");
//   auto& body = avatar.AddComponent<engine::Rigidbody>();
//   body.SetFreezeRotation(true);                            // stays upright
//   avatar.AddComponent<engine::CapsuleCollider>().SetHeight(1.8f);
//   body.AddForce({0, 5, 0}, engine::ForceMode::VelocityChange);  // a jump, applied at the step
//   auto hit = physics.Raycast(from, {0, -1, 0}, 4, physics.GetMask({"Land"}));
//
// The step (the service's OnPhysicsStep, after every FixedUpdate of the step):
//   1. Objects -> bodies: colliders, triggers and kinematic bodies take their objects' poses;
//      a dynamic body whose object was moved by code since the last step is teleported there
//      (its velocity is kept). Pending velocity changes are added to the velocities.
//   2. One Bullet step of exactly 0.02 s; contacts are found at the poses of step 1.
//   3. Bodies -> objects: dynamic bodies write their poses and velocities back.
//   4. Callbacks, on the engine thread, in this order: exits caused by switching a collider off
//      since the last step; then the step's trigger enters and collision enters; trigger
//      stays; trigger exits. Within each group pairs come in the order their colliders were
//      first switched on, and each pair calls the earlier collider's side first.
//
// Who meets whom: two colliders meet when their layers meet in the collision matrix, at least
// one of them belongs to a body (colliders without a body never meet each other), they are
// not of one object tree (their bodies' outermost bodies differ: the colliders of a body and
// of every body below it never meet, so a body on a child object cannot push its parent),
// and no IgnoreCollision keeps the two apart. A pair with a trigger reports trigger enter,
// stay and exit to both sides and never pushes; two solid colliders push apart and report
// collision enter when one of them belongs to a dynamic body.
//
// Queries (rays, overlaps) see the scene as it stands at the call: what moved, switched on or
// off or changed since the last step is brought into Bullet first, and only that.
//
// Callbacks go to every active and enabled component of the collider's object and, when the
// collider belongs to a body on another object, of the body's object too. A callback may
// switch off or destroy anything: a collider switched off reports its exits at the next step
// (a trigger switched on again reports what is inside as entering anew); a collider that is
// destroyed reports its exits to the other side at once, while it still exists.
//
// Determinism: the same calls in the same order give the same results in one build.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace engine {

class Physics;
class Rigidbody;
namespace physics_detail {
struct Impl;
}  // namespace physics_detail

// A bit per layer (bit i for layer i).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

// Whether queries see trigger colliders.
enum class TriggerHits { Hit, Ignore };

// The shape of a scene object for physics. Sizes are in the object's local units: they grow
// with its scale (a capsule's and a sphere's radius with the largest scale across them).
class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports what enters, stays in and leaves it, and pushes nothing.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);
  // The body this collider moves with: the nearest switched-on one on its object or above.
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;
  void ShapeChanged();

 private:
  friend class Physics;
  friend struct physics_detail::Impl;
  bool trigger_ = false;
  Vec3 center_;
  uint64_t shapeVersion_ = 0;
  uint64_t id_ = 0;                          // order of first switch-on in its world's physics; 0: never
  physics_detail::Impl* physics_ = nullptr;  // set while switched on
  std::vector<Ref<Collider>> ignored_;       // colliders it never meets (IgnoreCollision)
  // The last answer of AttachedRigidbody and the clocks it was found at (see Impl::FindBody).
  struct BodyFoundAt {
    uint64_t hierarchy = ~uint64_t{0};
    uint64_t bodySwitches = ~uint64_t{0};
  };
  mutable Rigidbody* body_ = nullptr;
  mutable BodyFoundAt bodyFoundAt_;
  // The parents walked to find it, its object first: while they stand as they were and no body
  // was switched on or off, the answer holds whatever was moved elsewhere in the hierarchy.
  mutable std::vector<const GameObject*> bodyPath_;
  // Whether a trigger stay reported to it may reach a stay handler on its object or its body's,
  // and the clocks that answer was found at (see Impl::StaysReach).
  struct StaysFoundAt {
    uint64_t components = ~uint64_t{0};
    uint64_t hierarchy = ~uint64_t{0};
    uint64_t bodySwitches = ~uint64_t{0};
    friend bool operator==(const StaysFoundAt&, const StaysFoundAt&) = default;
  };
  mutable bool staysReach_ = false;
  mutable StaysFoundAt staysFoundAt_;
  // The components a stay is delivered to, found with that answer: those of its object whose
  // stay handler may do something, then those of its body's object.
  mutable std::vector<Component*> stayHandlers_;
  mutable size_t ownStayHandlers_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

 private:
  Vec3 size_ = Vec3::One();
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X, Y, Z };
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // The whole length along the axis, both caps included (never less than two radii).
  float Height() const { return height_; }
  void SetHeight(float height);
  Axis Direction() const { return direction_; }
  void SetDirection(Axis axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  Axis direction_ = Axis::Y;
};

// How AddForce changes the velocity: a force or an acceleration act over one physics step,
// an impulse or a velocity change at once. All take effect when the step advances.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezes rotation about world axes (a body that must stay upright freezes all three).
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezeRotationX = 1u << 0,
  kFreezeRotationY = 1u << 1,
  kFreezeRotationZ = 1u << 2,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

// A rigid body: the colliders on its object and below (down to another body) move with it.
// Dynamic bodies are moved by gravity, pushes and contacts; kinematic ones only by their
// object's transform, and they push dynamic bodies out of their way.
class Rigidbody : public Component {
 public:
  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // Linear drag: each step the velocity is divided by (1 + drag x 0.02).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  uint32_t Constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  void SetFreezeRotation(bool freeze) { SetConstraints(freeze ? kFreezeRotation : kFreezeNone); }

  // The velocity as of the last step (or as last set). Pushes do not show here until the
  // next step has advanced. A kinematic body reports the velocity of its last move.
  Vec3 Velocity() const { return velocity_; }
  // Sets the velocity at once (ignored by a kinematic body).
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(Vec3 velocity);
  // Adds a push that takes effect when the next step advances (ignored by a kinematic body).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // The velocity change still waiting for the next step.
  Vec3 PendingVelocityChange() const { return pending_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct physics_detail::Impl;
  void ConfigChanged();
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  uint32_t constraints_ = kFreezeNone;
  uint64_t configVersion_ = 0;
  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 pending_;
  uint64_t id_ = 0;                          // order of first switch-on in its world's physics; 0: never
  physics_detail::Impl* physics_ = nullptr;  // set while switched on
};

// What OnCollisionEnter learns: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object (layer, tag)
  Rigidbody* rigidbody = nullptr;    // its body, if it has one
  Vec3 point;                        // a contact point in world space
  Vec3 normal;                       // at that point, pointing from the other collider to this one
  int Layer() const { return gameObject->Layer(); }
  const std::string& Tag() const { return gameObject->Tag(); }
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Collider* collider = nullptr;  // valid for the rest of the frame (destroys wait for its end)
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class Camera;  // platform/camera.h

// How many queries a physics service has answered since it was made (benchmarks weigh a
// scene's work by them).
struct QueryCounts {
  uint64_t raycasts = 0;
  uint64_t overlaps = 0;
};

// Wall seconds a physics service has spent since it was made, split between Bullet's own step
// and the service's work around it (benchmarks hold the two against each other). Each second
// counts once, in the innermost part running: a query's sync inside a callback is sync.
struct StepTimes {
  double bullet = 0;     // in Bullet's step, the pair tests it calls back into included
  double sync = 0;       // the scene brought into Bullet, for steps and for queries
  double writeBack = 0;  // velocity changes handed in, poses and velocities written back
  double contacts = 0;   // the step's touches matched with the last step's
  double callbacks = 0;  // callbacks delivered, the handlers' own time included
  double Service() const { return sync + writeBack + contacts + callbacks; }
};

// The physics of one world: a service stepped in OnPhysicsStep.
class Physics : public Service {
 public:
  Physics();
  ~Physics() override;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);  // default (0, -9.81, 0)

  // Layers 0 to 31; layer 0 is "Default". Names are the game's to register. Objects on a
  // layer outside 0-31 count as on layer 0.
  // False for a layer out of range or a name that another layer has.
  bool SetLayerName(int layer, const std::string& name);
  int NameToLayer(std::string_view name) const;     // -1 for an unknown name
  const std::string& LayerToName(int layer) const;  // empty when unnamed
  // The mask of the named layers; unknown names add nothing.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

  // The collision matrix: every pair of layers meets until told otherwise.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool LayersMeet(int a, int b) const;
  // Keeps two colliders from meeting (no pushes, contacts or callbacks; a trigger touching the
  // other reports its exit), or lets them meet again. It lasts while both exist, switched on
  // or off. Rays and overlaps still see both.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

  // The nearest collider on a layer of the mask that the ray meets within maxDistance.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers,
                                    TriggerHits triggers = TriggerHits::Hit);
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask = kAllLayers,
                                    TriggerHits triggers = TriggerHits::Hit) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
  }
  // Along the camera's ray through a screen point, from its near plane (see platform/camera.h).
  std::optional<RaycastHit> Raycast(const Camera& camera, Vec2 screenPoint, float maxDistance,
                                    LayerMask mask = kAllLayers, TriggerHits triggers = TriggerHits::Hit);
  // Every collider on a layer of the mask that touches the sphere, in switch-on order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                       TriggerHits triggers = TriggerHits::Hit);
  // Every Raycast and OverlapSphere call counts, the refused ones too.
  QueryCounts Queries() const;
  StepTimes Times() const;

  void OnPhysicsStep(World& world) override;
  void OnQuit(World& world) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<physics_detail::Impl> impl_;
};

// The world's physics service, added on first use.
Physics& PhysicsOf(World& world);

}  // namespace engine
