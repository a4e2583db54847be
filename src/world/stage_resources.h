#pragma once
// The stage's resources: the piece and ladder prefabs described by the content file
// assets/stage/blocks.txt (format in docs/content.md), and the level object.
#include <string>
#include <string_view>

#include "platform/engine.h"

inline constexpr const char* kMapElementPath = "Map/MapElement";
inline constexpr const char* kStagePiecesFile = "stage/blocks";  // assets/stage/blocks.txt
// The stage's solid parts (floors, plates, walls, the roof) are on "Land", which is layer 13:
// the layer fire bottles burst on. Everything else finds them by the name or this constant.
inline constexpr int kLandLayer = 13;
// The unseen walls closing the front and back of the floors: they stop avatars (bodies and
// the feet that meet "Land") but not thrown bottles, which fly past the stage's depth.
inline constexpr int kStageEdgeLayer = 17;
inline constexpr const char* kStageEdgeLayerName = "StageEdge";

// "Map/<type>/Map <piece>" and "Map/<type>/MapLadder".
std::string StagePiecePath(int type, int piece);
std::string StagePiecePath(int type, const std::string& piece);
std::string StageLadderPath(int type);

// Registers the "Land" layer, "Map/MapElement" and every piece and ladder of the content
// file. False (logged) when the file is missing or malformed; nothing of it is registered
// then, the level object still is.
bool RegisterStageResources(engine::World& world);
// The same from a text in the content file's format.
bool RegisterStagePieces(engine::World& world, std::string_view text);
