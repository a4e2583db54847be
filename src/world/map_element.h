#pragma once
// The level: the room-owned network object "Map/MapElement". Every client builds the level
// from the layout text carried as creation value 0, and the level's network object carries
// the floor-item remote calls.
#include <string>

#include "platform/engine.h"
#include "platform/network.h"

class MapElement : public engine::Component {
 public:
  engine::Ref<network::NetworkView> pv;
  // The playable bounds: 0.1 inside the outermost anchors, never past 0 outwards.
  float max_X = 0;  // smallest x
  float maxX = 0;   // largest x
  float max_Y = 0;  // smallest y
  float maxY = 0;   // largest y
  int MapV = 0;     // floors under the roof row
  int MapH = 0;     // pieces per floor

  // Logs the stage's layout ("round: layout ...").
  void Awake() override;
  // The first frame: hangs under the map root, becomes the current level, builds itself
  // from creation value 0 and resets this client's match state.
  void Start() override;

  // Builds the level the layout text describes under this object. A malformed text, or
  // one naming a missing piece, builds nothing (logged): the level stays empty.
  void MapGenerate(const std::string& text);
  // Creation value 0: the layout text (empty when there is none).
  std::string LayoutText() const;

  // Remote call "ItemGenerate" (from the master, to all): [int kind, position]. Places this
  // client's copy of the floor item. Refused when another player sent it or what it carries
  // is not a kind and a point on this level's floors.
  void ItemGenerate(engine::ValueList o, const engine::CallInfo& info);
  // Remote call "getItemDelete" (from the picking client, to the others): removes the floor
  // items at the picked point.
  void getItemDelete(engine::Vec3 point);

  const engine::MethodTable& Methods() const override;
};
