#pragma once
// The bot add-on "Player/AddAI" with its three probes, the probes' layer "BotProbe" (which
// meets only the stage: "Default", where the ladders are, and "Land"), and the zombie's
// speed-up effect "Effect/ZombieSpeedUpEffect".
#include "platform/engine.h"

inline constexpr int kBotProbeLayer = 16;
inline constexpr const char* kBotProbeLayerName = "BotProbe";
inline constexpr const char* kZombieSpeedUpEffectPath = "Effect/ZombieSpeedUpEffect";
inline constexpr float kZombieSpeedUpSeconds = 3;

void RegisterCombatResources(engine::World& world);
