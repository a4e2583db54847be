#pragma once
// Resources of the floor items, the inventory icons, the item remover and the pooled
// effects, registered in code.
#include "platform/engine.h"

inline constexpr const char* kItemLayerName = "Item";
inline constexpr int kItemLayer = 9;
inline constexpr const char* kFloorItemPrefix = "Player/Item/MapItem/";  // + kind
inline constexpr const char* kZombieItemPath = "Player/Item/MapItem/z";
inline constexpr const char* kZombiePickupPrefix = "Player/Item/Zombie/Item_";  // + kind
inline constexpr int kZombiePickupKinds = 3;
inline constexpr const char* kItemIconPrefix = "UI/Item/";  // + kind
inline constexpr float kItemIconScale = 170;                // the local scale the inventory gives an icon
// Over the slot button's face, caption and cooldown fill (the controls' band starts at 10).
inline constexpr int kItemIconDepth = 13;
inline constexpr const char* kItemRemoverPath = "Player/Delete";
inline constexpr const char* kHitEffectPath = "Effect/HitHuman";
inline constexpr const char* kEmoticonPrefix = "Player/Emo/";  // + emoticon number
// The remover's reach: a pick point lies 0.1 in front of the picker's item, whose volume
// may be larger than that of the zombie's placeholder at the same spot.
inline constexpr float kItemRemoverRadius = 0.35f;
inline constexpr float kItemRemoverSeconds = 0.1f;

// The layer "Item", the floor items of every kind and the zombie placeholder, the icons,
// "Player/Delete", the hit effect and the zombie pickups with their arrow.
void RegisterItemResources(engine::World& world);

// An emoticon resource "Player/Emo/<number>" (its particles and Des_Emo); which numbers
// exist is the emoticon panel's choice.
void RegisterEmoticonResource(engine::World& world, int number);
