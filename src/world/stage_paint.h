#pragma once
// The colour a stage box is drawn in, by what it is: floors, walls, ladders, and cover for
// anything else.
#include <string_view>

#include "platform/widgets.h"

inline constexpr widgets::Color kStageFloorColour{0.55f, 0.42f, 0.28f, 1};
inline constexpr widgets::Color kStageWallColour{0.42f, 0.44f, 0.50f, 1};
inline constexpr widgets::Color kStageLadderColour{0.85f, 0.70f, 0.20f, 1};
inline constexpr widgets::Color kStageCoverColour{0.30f, 0.50f, 0.30f, 1};

// `part` is the box's part name ("Floor", "Left", ...), `tag` its object's tag.
widgets::Color StageBoxColour(std::string_view part, std::string_view tag);
