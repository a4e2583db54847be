#pragma once
// The stage root and the stage builder. The manager's own object is the map root: the
// current level hangs under it, and a root without a child means there is no level.
#include "platform/engine.h"
#include "world/map_element.h"

class MapManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Map;  // set by the scene; the logic uses this object instead
  // The current level: set by the level on its first frame, reads empty once it is gone.
  engine::Ref<MapElement> CurruntMap;

  // Master only: draws a new stage for the joined players and creates the room-owned level
  // object "Map/MapElement" with its layout text as creation value 0.
  void GenerateMap();
  // Master only: places one floor item at a random point of the current level.
  void GenerateItem();
  // A random point on the current level's floors; the origin when there is no level.
  engine::Vec3 getTargetPos();
};
