#pragma once
// How a stage box is drawn, by what it is: its colour and its surface pattern. Floors are
// wooden planks, the ground floor concrete, walls brick, ladders plain, and anything else
// (the plates below the floors) tiles.
#include <string_view>

#include "platform/render.h"
#include "platform/widgets.h"

inline constexpr widgets::Color kStageFloorColour{0.55f, 0.42f, 0.28f, 1};
inline constexpr widgets::Color kStageGroundColour{0.52f, 0.52f, 0.5f, 1};
inline constexpr widgets::Color kStageWallColour{0.6f, 0.4f, 0.32f, 1};
inline constexpr widgets::Color kStageLadderColour{0.85f, 0.70f, 0.20f, 1};
inline constexpr widgets::Color kStageCoverColour{0.40f, 0.50f, 0.46f, 1};

// `part` is the box's part name ("Floor", "Left", ...), `tag` its object's tag.
widgets::Color StageBoxColour(std::string_view part, std::string_view tag);
render::Surface StageBoxSurface(std::string_view part, std::string_view tag);
