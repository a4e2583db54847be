/*
 * Expands a pattern in one forward scan: Format copies plain characters, halves doubled braces and
 * lets ReadPlaceholder recognize an argument number.
 */
#include "text/format.h"

#include <vector>

namespace text {
namespace {

// Reads "{digits}" at `at`; the index and the position after the closing brace.
bool ReadPlaceholder(std::string_view s, size_t at, size_t& index, size_t& end) {
  size_t i = at + 1;
  index = 0;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 6) {
    index = index * 10 + size_t(s[i] - '0');
    ++i;
    ++digits;
  }
  // Six digits at most keep index below 1000000, so it cannot overflow; a seventh digit stands
  // where the brace should be and the text stays literal.
  if (digits == 0 || i >= s.size() || s[i] != '}') return false;
  end = i + 1;
  return true;
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    // Tested before placeholders, so "{{0}}" gives "{0}" and not the argument.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    size_t index = 0, end = 0;
    // An unmatched "{7}" falls through and is copied character by character.
    if (c == '{' && ReadPlaceholder(pattern, i, index, end) && index < values.size()) {
      out += values[index];  // appended, never scanned again
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace text
