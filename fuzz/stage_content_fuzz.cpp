// The stage pieces' content file (assets/stage/blocks.txt) as the game registers it: any
// text is registered whole or refused whole, and every piece and ladder it registers is
// placed and given its physics bodies without fault.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "world/stage_resources.h"

namespace {

constexpr int kTypes = 4;
constexpr int kMostPieces = 64;

std::vector<std::string> StagePaths() {
  std::vector<std::string> paths;
  for (int type = 0; type < kTypes; ++type) {
    paths.push_back(StageLadderPath(type));
    for (int piece = 0; piece < kMostPieces; ++piece) paths.push_back(StagePiecePath(type, piece));
  }
  return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> paths = StagePaths();
  fuzzing::RegisterAndPlace(data, size, RegisterStagePieces, paths);
  return 0;
}
