/*
 * Splits a content text into lines and hands each record to the caller's reader, stopping at the
 * first one refused. The field helpers consume words from the same line stream, so a reader must
 * call them in the order of the fields. A refusal is logged with its line number and comes back as
 * false.
 */
#include "core/content_lines.h"

#include <locale>

namespace content {

bool Refuse(const char* file, int line, const std::string& why) {
  engine::LogError(file, ", line ", line, ": ", why);
  return false;
}

bool ReadRecords(std::string_view text, const char* file, const RecordReader& read) {
  std::istringstream lines{std::string(text)};
  std::string line;
  // Blank and comment lines are counted too, so the logged number matches the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    // The classic locale keeps the decimal point a point, whatever the global locale is.
    in.imbue(std::locale::classic());
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    std::string why = read(word, in);
    // The marker alone tells nothing, so it is replaced by a message quoting the line.
    if (why == kUnreadable) why = "unreadable line \"" + line + "\"";
    if (!why.empty()) return Refuse(file, number, why);
  }
  return true;
}

bool ReadVec3(std::istringstream& in, engine::Vec3& v) { return static_cast<bool>(in >> v.x >> v.y >> v.z); }

bool Expect(std::istringstream& in, const char* word) {
  std::string got;
  return in >> got && got == word;
}

bool ReadVec3(std::istringstream& in, const char* word, engine::Vec3& v) { return Expect(in, word) && ReadVec3(in, v); }

bool ReadFlag(std::istringstream& in, const char* word, bool& flag) {
  int v = 0;
  // The flag is written only after the whole check: a value of 2 fails and leaves it unchanged.
  if (!(Expect(in, word) && in >> v) || (v != 0 && v != 1)) return false;
  flag = v == 1;
  return true;
}

bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace content
