#pragma once
// The line format of the content files of assets/: one statement a line, blank-separated
// words read in the classic locale, blank lines and lines starting with '#' skipped.
// docs/content.md describes each file's statements.
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace content_lines {

// Reads one statement: its first word and the rest of the line; returns why it refuses the
// line, or "" when it takes it.
using StatementReader = std::function<std::string(const std::string& word, std::istringstream& rest)>;

struct Refusal {
  int line = 0;      // from 1
  std::string text;  // the line as it stands
  std::string why;
};

// Reads every statement of `text` in order, up to the first one refused.
std::optional<Refusal> ReadStatements(std::string_view text, const StatementReader& read);

}  // namespace content_lines
