/*
 * Splits a content text into lines and passes each statement to the caller's reader until one is
 * refused.
 */
#include "platform/content_lines.h"

#include <locale>

namespace content_lines {

std::optional<Refusal> ReadStatements(std::string_view text, const StatementReader& read) {
  std::istringstream lines{std::string(text)};
  std::string line;
  // Skipped lines count too, so a refusal's number matches the text.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (std::string why = read(word, in); !why.empty()) return Refusal{number, line, why};
  }
  return std::nullopt;
}

}  // namespace content_lines
