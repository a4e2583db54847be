// The looks' content file (assets/looks/looks.txt) as the game registers it: any text is
// registered whole or refused whole, and every skin, decoration and badge it registers is
// built without fault.
#include <cstdint>
#include <string>

#include "core/static_manager.h"
#include "fuzz_world.h"
#include "looks/look_resources.h"

namespace {

// A few past the counts of the game, so that a file naming more is built too.
constexpr int kPast = 4;
constexpr int kGrades = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietWorld quiet;
  engine::World& world = quiet.world;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool registered = RegisterLookContent(world, text);
  std::vector<std::string> paths;
  for (int n = 0; n < StaticManager::HumanSkinCount + kPast; ++n) paths.push_back(SkinPath(n, false));
  for (int n = 0; n < StaticManager::ZombieSkinCount + kPast; ++n) paths.push_back(SkinPath(n, true));
  for (int n = 0; n < StaticManager::DecoCount + kPast; ++n) paths.push_back(DecoPath(n));
  for (int n = 0; n < kGrades; ++n) paths.push_back(ZombieGradePath(n));
  int built = 0;
  for (const std::string& path : paths)
    if (const engine::Prefab* prefab = world.LoadPrefab(path)) {
      world.Instantiate(*prefab, nullptr);
      ++built;
    }
  fuzzing::Check(registered || built == 0, "a refused file registers nothing");
  world.Step(engine::World::kHeadlessFrame);
  return 0;
}
