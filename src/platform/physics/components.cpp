// The physics components and the service's public face; the simulation is in bullet_world.cpp.
#include <algorithm>

#include "platform/physics/internal.h"

namespace engine {

using physics_detail::Impl;

namespace {

// Sets a shape setting; a shape is made anew only when a setting really changes.
template <class T>
bool Change(T& field, T value) {
  // Uses exact comparison, so even a tiny float difference counts as a change, and a NaN never
  // equals itself and always does.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// ---- colliders ---------------------------------------------------------------------------

Collider::~Collider() {
  // Destroyed without OnDestroy (a world torn down around it): let go of its state.
  if (physics_) physics_->Unregister(*this);
}

// The version moves on even while the collider is not registered; the simulation is told only when
// there is one to tell.
void Collider::ShapeChanged() {
  ++shapeVersion_;
  if (physics_) physics_->ShapeChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (Change(trigger_, trigger)) ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  if (Change(center_, center)) ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return Impl::FindBody(*this); }

// PhysicsOf adds the service if the world has none, so the first collider or body enabled brings
// physics into being.
void Collider::OnEnable() { PhysicsOf(world()).impl_->Register(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

// Looks the service up in the world instead of using physics_, and does not create one: a world
// without physics has no exits to flush.
void Collider::OnDestroy() {
  if (auto* physics = world().GetService<Physics>()) physics->impl_->FlushExitsOf(*this);
}

void BoxCollider::SetSize(Vec3 size) {
  if (Change(size_, size)) ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (Change(radius_, radius)) ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (Change(radius_, radius)) ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (Change(height_, height)) ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  if (Change(direction_, axis)) ShapeChanged();
}

// ---- rigid bodies ------------------------------------------------------------------------

void Rigidbody::ConfigChanged() {
  // The setters below come here without comparing old and new values, except SetKinematic, so
  // setting the same mass twice still counts as two changes.
  ++configVersion_;
  if (physics_) physics_->ConfigChanged();
}

void Rigidbody::SetMass(float mass) {
  // AddForce divides by the mass, so zero and negative values are raised to 0.0001.
  mass_ = std::max(mass, 1e-4f);
  ConfigChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Pushes gathered under the old mode are dropped, so they can't act after the switch in either
  // direction.
  pending_ = {};
  ConfigChanged();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ConfigChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.f);
  ConfigChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.f);
  ConfigChanged();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  // Bits outside kFreezeRotation are silently discarded.
  constraints_ = constraints & kFreezeRotation;
  ConfigChanged();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (!kinematic_) velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (!kinematic_) angularVelocity_ = velocity;
}

// Each mode is turned into a change of velocity and summed in pending_, so several calls add up;
// velocity_ itself is untouched here. With mass 2, a force of 10 adds 5 as Impulse, 10 as
// VelocityChange, 5 * dt as Force and 10 * dt as Acceleration. The mass is read at the call, so a
// later SetMass does not rescale what is already pending.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (kinematic_) return;
  const float dt = static_cast<float>(World::kFixedDeltaTime);
  switch (mode) {
    case ForceMode::Force:
      pending_ += force * (dt / mass_);
      break;
    case ForceMode::Acceleration:
      pending_ += force * dt;
      break;
    case ForceMode::Impulse:
      pending_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      pending_ += force;
      break;
  }
}

void Rigidbody::OnEnable() { PhysicsOf(world()).impl_->Register(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (physics_) physics_->Unregister(*this);
}

// ---- the service -------------------------------------------------------------------------

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
Physics::~Physics() = default;

Vec3 Physics::Gravity() const { return impl_->gravity; }

void Physics::SetGravity(Vec3 gravity) {
  impl_->gravity = gravity;
  // Every body takes the new gravity at the next sync.
  for (auto& [id, body] : impl_->bodies) body->configured = false;
  impl_->ConfigChanged();
}

bool Physics::SetLayerName(int layer, const std::string& name) { return impl_->layers.SetName(layer, name); }
int Physics::NameToLayer(std::string_view name) const { return impl_->layers.Find(name); }
const std::string& Physics::LayerToName(int layer) const { return impl_->layers.Name(layer); }

// An empty list gives 0, and a repeated name changes nothing because the bits are ORed.
LayerMask Physics::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (std::string_view name : names) mask |= LayerBit(impl_->layers.Find(name));
  return mask;
}

// The table records which layers meet, hence the negation.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->layers.SetMeet(a, b, !ignore); }
bool Physics::LayersMeet(int a, int b) const { return impl_->layers.Meet(a, b); }

// The pair is recorded on both colliders, so the order of the arguments doesn't matter to the
// lists. A collider paired with itself is left alone.
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    // Captured by copy: clang 14 (the fuzz build) cannot capture a structured binding.
    std::erase_if(from->ignored_, [other = to](const Ref<Collider>& r) { return !r || r.Get() == other; });
    // The erase above has already removed this partner along with dead references, so repeated
    // calls leave one entry, and ignore == false simply leaves it out.
    if (ignore) from->ignored_.emplace_back(to);
    // Fresh Bullet objects forget the contacts already found between the two.
    if (from->physics_ == impl_.get()) impl_->Replace(*from);
  }
}

bool Physics::IsCollisionIgnored(const Collider& a, const Collider& b) const { return Impl::Ignored(a, b); }

void Physics::OnPhysicsStep(World&) { impl_->Step(); }

void Physics::OnQuit(World&) { impl_->quitting = true; }

Physics& PhysicsOf(World& world) {
  if (auto* physics = world.GetService<Physics>()) return *physics;
  return world.AddService<Physics>();
}

}  // namespace engine
