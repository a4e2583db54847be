#pragma once
// What the fuzz targets share: a quiet world (the decoders log every refusal, and a log line
// per input would slow the run a hundredfold) and a check that stops the run loudly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace fuzzing {

// A world whose log goes nowhere, current while it lives.
struct QuietWorld {
  engine::World world;
  engine::World::Scope scope{world};
  explicit QuietWorld(const char* name = "fuzz", uint64_t seed = 1) : world(name, seed) {
    world.SetLogSink([](engine::LogLevel, const std::string&) {});
  }
};

// A broken property: the fuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// A content file's target: registers the text in a fresh world with `registerText`, which
// takes it whole or refuses it whole; then places every prefab registered under `paths` and
// steps the world once (physics bodies are made on the first step).
template <class Register>
void RegisterAndPlace(const uint8_t* data, size_t size, Register registerText, const std::vector<std::string>& paths) {
  QuietWorld quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool registered = registerText(quiet.world, text);
  int placed = 0;
  for (const std::string& path : paths)
    if (const engine::Prefab* prefab = quiet.world.LoadPrefab(path)) {
      quiet.world.Instantiate(*prefab, nullptr);
      ++placed;
    }
  Check(registered || placed == 0, "a refused file registers nothing");
  quiet.world.Step(engine::World::kFixedDeltaTime);
}

}  // namespace fuzzing
