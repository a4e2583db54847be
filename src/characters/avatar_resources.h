#pragma once
// The avatar's resources and the physics layers its parts stand on.
//
// Colliders of one avatar: the capsule CC (layer "Player", tag "Player") is solid on the
// avatar's owner and a trigger everywhere else and on every bot; a small solid sphere at the
// feet (layer "AvatarFoot", which meets only "Land" and the stage's unseen edges) is what a
// bot's dynamic body stands on and is held by while its capsule is a trigger; the ground sensor (layer
// "LandSensor", also meeting only "Land") and the ladder sensor MotionChecker are triggers.
#include "core/avatar_layers.h"
#include "platform/engine.h"

inline constexpr float kAvatarHeight = 1.8f;
inline constexpr float kAvatarRadius = 0.35f;
inline constexpr float kAvatarFootRadius = 0.25f;
inline constexpr float kNameTagHeight = 2.2f;

// The animation controllers of the two sides.
inline constexpr const char* kHumanController = "Human";
inline constexpr const char* kZombieController = "Zombie";

// Registers "Player/Player", "Player/Zombie", "Player/AddZombie" and "Player/AddAI", the
// layers above and the avatar's animation exit behaviours.
void RegisterAvatarResources(engine::World& world);
