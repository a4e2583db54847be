// The map layout text as every client reads it: any text is refused with a reason or read;
// what is read writes back to a text that reads to the same layout and writes the same
// again; and the level object builds it from the committed stage pieces without fault.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "world/map_element.h"
#include "world/map_layout.h"
#include "world/stage_resources.h"

namespace {

struct Stage : fuzzing::QuietWorld {
  Stage() { fuzzing::Check(RegisterStageResources(world), "the committed stage pieces load"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Stage stage;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto layout = ReadMapLayout(text, &error);
  if (!layout) {
    fuzzing::Check(!error.empty(), "a refusal names its reason");
  } else {
    const std::string written = WriteMapLayout(*layout);
    auto again = ReadMapLayout(written);
    fuzzing::Check(again.has_value(), "a written layout reads back");
    fuzzing::Check(WriteMapLayout(*again) == written, "a written layout writes the same again");
    fuzzing::Check(again->type == layout->type && again->rows.size() == layout->rows.size(),
                   "a written layout keeps its shape");
  }
  auto& level = stage.world.CreateObject("Level").AddComponent<MapElement>();
  level.MapGenerate(text);
  fuzzing::Check(layout || level.gameObject().ChildCount() == 0, "a refused text builds nothing");
  fuzzing::Check(std::isfinite(level.max_X) && std::isfinite(level.maxX) && std::isfinite(level.max_Y) &&
                     std::isfinite(level.maxY),
                 "the playable bounds are finite");
  engine::Destroy(&level.gameObject());
  stage.world.Step(engine::World::kFixedDeltaTime);
  return 0;
}
