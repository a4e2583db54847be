#pragma once
// The character look's resources: survivor and zombie skins, decorations and zombie grade
// badges, registered as prefabs from the content file assets/looks/looks.txt (format in
// docs/content.md).
#include <string>
#include <string_view>

#include "platform/engine.h"

inline constexpr const char* kLooksFile = "looks/looks";  // assets/looks/looks.txt

// "Player/Skin/Zombie/Skin <n>" or "Player/Skin/Human/Skin <n>".
std::string SkinPath(int skin, bool zombie);
// "Player/Deco/Deco <n>".
std::string DecoPath(int deco);
// "Player/Grade/Zombie/<grade>".
std::string ZombieGradePath(int grade);

// Registers every skin, decoration and badge of the content file. False (logged) when the
// file is missing or malformed; nothing of it is registered then.
bool RegisterLookResources(engine::World& world);
// The same from a text in the content file's format.
bool RegisterLookContent(engine::World& world, std::string_view text);
