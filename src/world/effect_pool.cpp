/*
 * Hands out parked objects and takes them back, with the pool's child list as the only record of
 * what is free. Taking an object moves it under the holder and so out of that list; parking
 * returns it. When nothing fits, or the pool is null, a new object is created from its resource.
 */
#include "world/effect_pool.h"

namespace {

engine::GameObject* Reuse(engine::GameObject& parked, engine::GameObject& holder) {
  parked.SetActive(true);
  parked.SetParent(&holder);
  return &parked;
}

engine::GameObject* Create(engine::GameObject& holder, const std::string& resource) {
  const engine::Prefab* prefab = holder.world().LoadPrefab(resource);
  if (!prefab) {
    engine::LogError("pool: no resource \"", resource, "\"");
    return nullptr;
  }
  return holder.world().Instantiate(*prefab, &holder);
}

}  // namespace

engine::GameObject* TakeFromPool(engine::GameObject* pool, engine::GameObject& holder, const std::string& resource) {
  if (pool && pool->ChildCount() > 0) return Reuse(*pool->Child(0), holder);
  return Create(holder, resource);
}

engine::GameObject* TakeNamedFromPool(engine::GameObject* pool, engine::GameObject& holder,
                                      const std::string& resourcePrefix, int number, PoolPick pick) {
  const std::string name = std::to_string(number);
  engine::GameObject* match = nullptr;
  if (pool)
    for (engine::GameObject* parked : pool->Children()) {
      if (parked->Name() != name) continue;
      match = parked;
      // Last simply keeps looking, each match replacing the one before: among "2", "3", "2",
      // number 2 yields the first child for First and the third for Last.
      if (pick == PoolPick::First) break;
    }
  if (match) return Reuse(*match, holder);
  engine::GameObject* created = Create(holder, resourcePrefix + name);
  if (created) created->SetName(name);
  return created;
}

void ParkInPool(engine::GameObject& object, engine::GameObject* pool) {
  if (pool) object.SetParent(pool);
  object.SetActive(false);
}
