#include "world/stage_paint.h"

widgets::Color StageBoxColour(std::string_view part, std::string_view tag) {
  if (tag == "Obj_Ladder") return kStageLadderColour;
  if (part == "Floor" || part == "DownFloor") return kStageFloorColour;
  if (part == "Left" || part == "Right") return kStageWallColour;
  return kStageCoverColour;
}
