#pragma once
// What the world's source files share and nothing else includes: the scheduler's records, the
// tolerance of time comparisons, and the loop over services.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/guarded.h"
#include "platform/engine/world.h"

namespace engine {

inline constexpr double kEpsilon = 1e-9;

struct World::Timer {
  uint64_t id;
  Component* owner;
  std::shared_ptr<LifeToken> token;
  std::string method;
  double due;
  double rate;  // below zero: a single call
  bool cancelled = false;
};

struct World::RoutineSlot {
  uint64_t id;
  Component* owner;
  std::shared_ptr<LifeToken> token;
  std::string name;
  Routine::Handle handle;
  bool running = false;
  bool finished = false;
};

template <class F>
void World::ForEachService(const char* hook, F&& f) {
  // By index, over the services there were when the pass began: one added from a hook (a
  // service made on first use) takes part from the next hook on.
  const size_t count = services_.size();
  for (size_t i = 0; i < count; ++i) {
    Service& s = *services_[i];
    detail::RunGuarded([&] { return Concat(hook, " of a service"); }, [&] { f(s); });
  }
}

}  // namespace engine
