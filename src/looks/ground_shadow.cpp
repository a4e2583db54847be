#include "looks/ground_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"

void GroundShadow::LateUpdate() {
  engine::GameObject* root = feet.Get();
  if (!root) return;
  const engine::Vec3 at = root->Position();
  engine::Vec3 ground = at;
  // Floors lie every kFloorSpacing units from 0. Found from that rule rather than a physics
  // ray: a query brings the physics world's poses up to date in the middle of a frame, and
  // what is only drawn must not change how a round plays out.
  if (root->Layer() != render::kInterfaceModelLayer)
    ground.y = kFloorSpacing * std::floor((at.y + kStandingSlack) / kFloorSpacing);
  const float height = std::max(at.y - ground.y, 0.0f);
  const float near = std::clamp(1 - height / kReach, 0.0f, 1.0f);
  gameObject().SetPosition(ground + engine::Vec3{0, kLift, 0});
  gameObject().SetRotation(engine::Quat::Identity());
  const float size = kDiameter * (0.5f + 0.5f * near);
  gameObject().SetLocalScale({size, 1, size});
  if (auto* look = gameObject().GetComponent<render::MeshRenderer>()) look->SetColor({0, 0, 0, kDarkness * near});
}

void TurnToView::Update() {
  const engine::GameObject* holder = gameObject().Parent();
  if (!holder) return;
  const engine::Vec3 heading = holder->Rotation() * engine::Vec3::Forward();
  const engine::Vec3 flat{heading.x, 0, heading.z};
  if (flat.Length() < 1e-4f) return;
  const engine::Vec3 wanted{flat.x, 0, -std::fabs(flat.z) - kShare * std::fabs(flat.x)};
  const float turn = (std::atan2(wanted.x, wanted.z) - std::atan2(flat.x, flat.z)) * 57.2957795f;
  gameObject().SetLocalRotation(engine::Quat::Euler(0, turn, 0));
}
