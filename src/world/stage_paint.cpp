/*
 * Maps a box's tag and part name to its colour and pattern through the same chain of tests in both
 * functions. The ladder tag comes first, so it wins over whatever part name the box carries.
 */
#include "world/stage_paint.h"

widgets::Color StageBoxColour(std::string_view part, std::string_view tag) {
  if (tag == "Obj_Ladder") return kStageLadderColour;
  if (part == "Floor") return kStageFloorColour;
  if (part == "DownFloor") return kStageGroundColour;
  if (part == "Left" || part == "Right") return kStageWallColour;
  return kStageCoverColour;
}

render::Surface StageBoxSurface(std::string_view part, std::string_view tag) {
  if (tag == "Obj_Ladder") return render::Surface::Plain;
  if (part == "Floor") return render::Surface::Planks;
  if (part == "DownFloor") return render::Surface::Concrete;
  if (part == "Left" || part == "Right") return render::Surface::Bricks;
  return render::Surface::Tiles;
}
