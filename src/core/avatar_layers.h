#pragma once
// The physics layers and the tag an avatar's colliders stand on (see characters/avatar_resources.h),
// shared with the items and effects that touch avatars.
inline constexpr int kPlayerLayer = 10;
inline constexpr const char* kPlayerLayerName = "Player";
inline constexpr int kAvatarFootLayer = 14;
inline constexpr const char* kAvatarFootLayerName = "AvatarFoot";
inline constexpr int kLandSensorLayer = 15;
inline constexpr const char* kLandSensorLayerName = "LandSensor";
inline constexpr const char* kPlayerTag = "Player";
