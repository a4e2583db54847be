/*
 * Poses a body piece from its bone; without a bone the piece stays put.
 */
#include "looks/bone_follower.h"

void BoneFollower::Follow() {
  if (!bone) return;
  gameObject().SetPosition(bone->TransformPoint(offset));
  gameObject().SetRotation(bone->Rotation() * turn);
}
