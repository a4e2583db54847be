/*
 * Resets a label's world rotation once its y angle is no longer zero.
 */
#include "controls/name_view_camera.h"

void NameViewCamera::Update() {
  engine::GameObject& label = gameObject();
  if (label.Rotation().EulerAngles().y != 0) label.SetRotation(engine::Quat::Identity());
}
