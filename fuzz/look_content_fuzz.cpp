// The looks' content file (assets/looks/looks.txt) as the game registers it: any text is
// registered whole or refused whole, and every skin, decoration and badge it registers is
// built without fault.
#include <cstdint>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "fuzz_world.h"
#include "looks/look_resources.h"

namespace {

// A few past the counts of the game, so that a file naming more is built too.
constexpr int kPast = 4;
constexpr int kGrades = 12;

std::vector<std::string> LookPaths() {
  std::vector<std::string> paths;
  for (int n = 0; n < StaticManager::HumanSkinCount + kPast; ++n) paths.push_back(SkinPath(n, false));
  for (int n = 0; n < StaticManager::ZombieSkinCount + kPast; ++n) paths.push_back(SkinPath(n, true));
  for (int n = 0; n < StaticManager::DecoCount + kPast; ++n) paths.push_back(DecoPath(n));
  for (int n = 0; n < kGrades; ++n) paths.push_back(ZombieGradePath(n));
  return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> paths = LookPaths();
  fuzzing::RegisterAndPlace(data, size, RegisterLookContent, paths);
  return 0;
}
