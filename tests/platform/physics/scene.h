#pragma once
// Small scenes for the physics tests: objects with colliders and bodies, and a recorder of
// the physics callbacks.
#include <string>
#include <vector>

#include "platform/physics.h"

namespace physics_test {

using namespace engine;

// Writes "<receiver> <event> <other> @<physics step>" into a shared log.
struct Recorder : Component {
  explicit Recorder(std::vector<std::string>& log) : log_(&log) {}
  void OnTriggerEnter(Collider& c) override { Write("enter", c); }
  void OnTriggerStay(Collider& c) override { Write("stay", c); }
  void OnTriggerExit(Collider& c) override { Write("exit", c); }
  void OnCollisionEnter(Collision& c) override {
    Write("hit", *c.collider);
    collisions.push_back(c);
  }
  void Write(const char* what, Collider& c) {
    log_->push_back(
        Concat(gameObject().Name(), " ", what, " ", c.gameObject().Name(), " @", world().PhysicsStepCount()));
  }
  std::vector<Collision> collisions;

 private:
  std::vector<std::string>* log_;
};

inline GameObject& Box(World& w, const std::string& name, Vec3 position, Vec3 size = Vec3::One(),
                       bool trigger = false) {
  GameObject& o = w.CreateObject(name);
  o.SetPosition(position);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(trigger);
  return o;
}

inline Rigidbody& Body(GameObject& o, bool kinematic = false) {
  auto& body = o.AddComponent<Rigidbody>();
  body.SetKinematic(kinematic);
  return body;
}

// A box on a dynamic body without gravity that records what it meets.
inline GameObject& FloatingCrate(World& w, const std::string& name, Vec3 position, std::vector<std::string>& log) {
  GameObject& o = Box(w, name, position);
  Body(o).SetUseGravity(false);
  o.AddComponent<Recorder>(log);
  return o;
}

// Steps whole physics steps, one frame each.
inline void Steps(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Step(World::kFixedDeltaTime);
}

}  // namespace physics_test
