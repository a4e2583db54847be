#pragma once
// Pools of short-lived objects: a pool is a container whose children are parked, switched-off
// objects; users take one back before creating a new one from its resource. Pools are never
// trimmed.
#include <string>

#include "platform/engine.h"

// Takes the pool's first parked object, else creates `resource` under `holder`. The object
// taken is switched on and hangs under the holder; null only when the resource is missing.
engine::GameObject* TakeFromPool(engine::GameObject* pool, engine::GameObject& holder, const std::string& resource);

// Which of several parked objects of one name is taken back.
enum class PoolPick { First, Last };

// Takes the parked object named `number` in decimal (the first or the last of that name),
// else creates `resourcePrefix` followed by the number under `holder` and gives it that name,
// so it is found again once parked.
engine::GameObject* TakeNamedFromPool(engine::GameObject* pool, engine::GameObject& holder,
                                      const std::string& resourcePrefix, int number, PoolPick pick);

// Hangs the object under its pool again and switches it off. Without a pool it is only
// switched off.
void ParkInPool(engine::GameObject& object, engine::GameObject* pool);
