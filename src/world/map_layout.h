#pragma once
// The map layout text: the one string from which every client of a room builds the same
// level. Written by the master's stage builder, read by every client's level object.
//
//   text   = type ":" floors ":" width "@" row { "=" row }   rows bottom first, roof last
//   row    = cell { "#" cell }                               centre, left, right
//   cell   = piece ":" x ":" y [ ":" down ]                  piece: number, "0" roof, "L" ladder
//
// Numbers follow world/layout_number.h. The text arrives from the network, so the reader
// refuses anything outside the bounds below instead of building from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LayoutCell {
  std::string piece;        // a piece number in decimal, or "L" for a ladder
  float x = 0, y = 0;       // the world position of the piece's root (z is 0)
  std::optional<int> down;  // 1 opens the way down; absent on roof cells
  friend bool operator==(const LayoutCell&, const LayoutCell&) = default;
};

struct MapLayout {
  int type = 0;                               // stage type, 0 to 3
  int floors = 0;                             // MapV: rows of pieces under the roof row
  int width = 0;                              // MapH: pieces per floor
  std::vector<std::vector<LayoutCell>> rows;  // bottom first; the last one is the roof
  friend bool operator==(const MapLayout&, const MapLayout&) = default;
};

// Bounds of a layout that a client agrees to build. The builder writes at most 6 floors of
// 3 pieces; walls are handled for the first 7 cells of a row.
inline constexpr int kMaxStageType = 3;
inline constexpr int kMaxLayoutFloors = 16;
inline constexpr int kMaxLayoutWidth = 7;
inline constexpr size_t kMaxLayoutTextLength = 8192;

std::string WriteMapLayout(const MapLayout& layout);

// The layout, or none with the reason in `error` when the text is malformed or out of
// bounds: a header of three integers within bounds, at most floors + 1 rows of 1 to width
// cells, each of 3 or 4 fields with a piece of "L" or a non-negative integer. An empty body
// is a layout without rows.
std::optional<MapLayout> ReadMapLayout(std::string_view text, std::string* error = nullptr);
