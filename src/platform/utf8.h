#pragma once
// UTF-8 helpers. Malformed bytes decode as U+FFFD, one per bad byte, so nothing is skipped
// silently and no read goes past the end.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

struct CodePoint {
  char32_t value;
  size_t offset;  // byte offset of its first byte
  size_t length;  // its length in bytes
};

std::vector<CodePoint> Decode(std::string_view text);
std::string Encode(char32_t cp);
std::string Encode(const std::u32string& text);
// The number of code points.
size_t Length(std::string_view text);
// The number of UTF-16 code units; no value when the text is not valid UTF-8.
std::optional<size_t> Utf16Length(std::string_view text);
// The text with every malformed byte replaced by U+FFFD: always valid UTF-8.
std::string ReplaceInvalid(std::string_view text);
// Simple case folding for the scripts that have case (Latin, Greek, Cyrillic, fullwidth
// Latin); fullwidth ASCII forms are also folded to ASCII. Other code points are unchanged.
char32_t Fold(char32_t cp);

}  // namespace utf8
