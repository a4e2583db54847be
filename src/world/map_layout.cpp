/*
 * Turns a MapLayout into one text and back. A header of three numbers stands before "@"; after it
 * "=" separates rows, "#" cells and ":" the fields of a cell. Reading splits in that same order
 * and stops at the first failure, giving no layout at all rather than a partial one.
 */
#include "world/map_layout.h"

#include "world/layout_number.h"

namespace {

// Splits at every separator; "a##b" gives an empty part, which the callers refuse.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The parts are views into the text, so they are valid only as long as it is. There is always at
  // least one part: an empty text gives one empty part.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Always returns false, so a reader can record the reason and fail in one statement. The caller
// may pass no error string.
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool ValidPiece(std::string_view piece) {
  if (piece == "L") return true;
  auto number = ParseLayoutInt(piece);
  return number && *number >= 0;
}

bool ReadCell(std::string_view text, LayoutCell& cell, std::string* error) {
  auto fields = Split(text, ':');
  if (fields.size() != 3 && fields.size() != 4) return Fail(error, "a cell needs 3 or 4 fields");
  auto x = ParseLayoutFloat(fields[1]);
  auto y = ParseLayoutFloat(fields[2]);
  if (!ValidPiece(fields[0]) || !x || !y) return Fail(error, "bad piece or position in a cell");
  cell.piece = std::string(fields[0]);
  cell.x = *x;
  cell.y = *y;
  // With three fields `down` stays unset, which differs from a written 0: the level then leaves
  // the piece's opening as it is.
  if (fields.size() == 4) {
    cell.down = ParseLayoutInt(fields[3]);
    if (!cell.down) return Fail(error, "bad down flag in a cell");
  }
  return true;
}

bool ReadHeader(std::string_view text, MapLayout& layout, std::string* error) {
  auto fields = Split(text, ':');
  if (fields.size() != 3) return Fail(error, "the header needs type, floors and width");
  auto type = ParseLayoutInt(fields[0]);
  auto floors = ParseLayoutInt(fields[1]);
  auto width = ParseLayoutInt(fields[2]);
  if (!type || !floors || !width) return Fail(error, "the header holds a non-integer");
  // ReadMapLayout relies on these bounds when it casts floors and width to size_t, where a
  // negative number would become a huge limit.
  if (*type < 0 || *type > kMaxStageType || *floors < 0 || *floors > kMaxLayoutFloors || *width < 1 ||
      *width > kMaxLayoutWidth)
    return Fail(error, "the header is out of bounds");
  layout.type = *type;
  layout.floors = *floors;
  layout.width = *width;
  return true;
}

}  // namespace

std::string WriteMapLayout(const MapLayout& layout) {
  std::string text =
      FormatLayoutInt(layout.type) + ":" + FormatLayoutInt(layout.floors) + ":" + FormatLayoutInt(layout.width) + "@";
  // Type 1, 2 floors and width 2, with one row holding piece "0" at (-1.5, 3) and a ladder at
  // (1.5, 3) with down 1, gives "1:2:2@0:-1.5:3#L:1.5:3:1".
  for (size_t i = 0; i < layout.rows.size(); ++i) {
    if (i > 0) text += "=";
    for (size_t j = 0; j < layout.rows[i].size(); ++j) {
      const LayoutCell& cell = layout.rows[i][j];
      if (j > 0) text += "#";
      text += cell.piece + ":" + FormatLayoutFloat(cell.x) + ":" + FormatLayoutFloat(cell.y);
      if (cell.down) text += ":" + FormatLayoutInt(*cell.down);
    }
  }
  return text;
}

std::optional<MapLayout> ReadMapLayout(std::string_view text, std::string* error) {
  if (text.size() > kMaxLayoutTextLength) return Fail(error, "the text is too long"), std::nullopt;
  auto halves = Split(text, '@');
  if (halves.size() != 2) return Fail(error, "the text needs one \"@\""), std::nullopt;
  MapLayout layout;
  if (!ReadHeader(halves[0], layout, error)) return std::nullopt;
  // A header alone is a valid layout without rows. Split would turn the empty half into one empty
  // cell, which ReadCell refuses.
  if (halves[1].empty()) return layout;
  auto rows = Split(halves[1], '=');
  // One row more than the floors is allowed, for the roof row: 3 floors take up to 4 rows. Fewer
  // rows are accepted.
  if (rows.size() > static_cast<size_t>(layout.floors) + 1) return Fail(error, "more rows than floors"), std::nullopt;
  for (std::string_view rowText : rows) {
    auto cells = Split(rowText, '#');
    if (cells.size() > static_cast<size_t>(layout.width))
      return Fail(error, "a row wider than the stage"), std::nullopt;
    auto& row = layout.rows.emplace_back();
    for (std::string_view cellText : cells)
      if (!ReadCell(cellText, row.emplace_back(), error)) return std::nullopt;
  }
  return layout;
}
