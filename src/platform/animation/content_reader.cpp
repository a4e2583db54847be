/*
 * Turns a text into calls to a statement reader and supplies the small word parsers such readers
 * are built from. `ReadStatements` hands the text to `content_lines` and logs a refusal through
 * `Refuse`, whose constant false becomes its result. The parsers consume words as they go, even
 * when they fail.
 */
#include "platform/animation/content_reader.h"

#include <cmath>

#include "platform/content_lines.h"

namespace animation::content {

bool Refuse(const std::string& file, int line, const std::string& why) {
  engine::LogError("animation/", file, ", line ", line, ": ", why);
  return false;
}

bool ReadStatements(std::string_view text, const std::string& file, const StatementReader& read) {
  auto refused = content_lines::ReadStatements(text, read);
  return !refused || Refuse(file, refused->line, refused->why + " in \"" + refused->text + "\"");
}

bool Keyword(std::istringstream& in, const char* word) {
  std::string got;
  return in >> got && got == word;
}

bool Number(std::istringstream& in, const char* word, float& out) {
  return Keyword(in, word) && in >> out && std::isfinite(out);
}

bool Vector(std::istringstream& in, const char* word, engine::Vec3& out) {
  return Keyword(in, word) && in >> out.x >> out.y >> out.z && std::isfinite(out.x) && std::isfinite(out.y) &&
         std::isfinite(out.z);
}

// Trailing white space is accepted, because extraction skips it before looking for a word.
bool NothingLeft(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace animation::content
