#pragma once
// The parts of a stage piece that the stage builder and the level read. Set by the piece's
// resource; every link points into the piece's own tree.
#include <vector>

#include "platform/engine.h"

class MapItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Down;                     // the opening to the floor below; may be absent
  engine::Ref<engine::GameObject> DownFloor;                // the plate that closes the opening
  engine::Ref<engine::GameObject> Left;                     // left side wall; its position is the left anchor
  engine::Ref<engine::GameObject> Right;                    // right side wall; its position is the right anchor
  std::vector<engine::Ref<engine::GameObject>> SpawnPoint;  // markers; no logic reads them
};
