#pragma once
// The master's stage builder: draws a new stage from the numbered pieces and describes it as
// a map layout text (world/map_layout.h). It only reads the piece resources; it places
// nothing.
#include <optional>
#include <string>

#include "platform/engine.h"

struct StageShape {
  int type = 0;    // stage type, 0 to 3
  int floors = 0;  // MapV
  int width = 0;   // MapH
};

// Pieces of a stage type, the roof (0) included; 0 for an unknown type.
int PieceCountOf(int stageType);

// Draws the stage type and shape for `joinedPlayers` players.
StageShape ChooseStage(engine::Random& rng, int joinedPlayers);

// Draws the pieces and openings of every floor of `shape` and writes the layout text; none
// (logged) when a piece resource it needs is missing or lacks its anchors.
std::optional<std::string> DescribeStage(const engine::World& world, engine::Random& rng, const StageShape& shape);
