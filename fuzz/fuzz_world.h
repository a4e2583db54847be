#pragma once
// What the fuzz targets share: a quiet world (the decoders log every refusal, and a log line
// per input would slow the run a hundredfold) and a check that stops the run loudly.
#include <cstdio>
#include <cstdlib>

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

}  // namespace fuzzing
