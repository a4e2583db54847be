#pragma once
// Runs game code so that an exception in it is logged and the caller goes on. Inside the
// engine only: the world, objects and prefabs run every callback through it.
#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace engine::detail {

// Runs f; an exception of any type is logged as "<describe()> failed". False when f threw.
template <class Describe, class F>
bool RunGuarded(Describe&& describe, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    LogError(describe(), " failed: ", e.what());
  } catch (...) {
    LogError(describe(), " failed");
  }
  return false;
}

template <class F>
bool Guarded(const char* what, const Component& c, F&& f) {
  return RunGuarded([&] { return Concat(what, " of ", c.gameObject().Name()); }, f);
}

}  // namespace engine::detail
