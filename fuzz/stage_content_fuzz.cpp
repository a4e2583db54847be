// The stage pieces' content file (assets/stage/blocks.txt) as the game registers it: any
// text is registered whole or refused whole, and every piece and ladder it registers is
// placed and given its physics bodies without fault.
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "world/stage_resources.h"

namespace {

constexpr int kTypes = 4;
constexpr int kMostPieces = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietWorld quiet;
  engine::World& world = quiet.world;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool registered = RegisterStagePieces(world, text);
  int placed = 0;
  for (int type = 0; type < kTypes; ++type) {
    for (int piece = -1; piece < kMostPieces; ++piece) {
      const std::string path = piece < 0 ? StageLadderPath(type) : StagePiecePath(type, piece);
      if (const engine::Prefab* prefab = world.LoadPrefab(path)) {
        world.Instantiate(*prefab, nullptr);
        ++placed;
      }
    }
  }
  fuzzing::Check(registered || placed == 0, "a refused file registers nothing");
  world.Step(engine::World::kFixedDeltaTime);  // the bodies are made on the first step
  return 0;
}
