#include "looks/bone_follower.h"

void BoneFollower::Follow() {
  if (!bone) return;
  gameObject().SetPosition(bone->Position());
  gameObject().SetRotation(bone->Rotation());
}
