/*
 * Writes and reads numbers with to_chars and from_chars, which ignore the locale. Both parsers
 * share ParseDecimal, which yields a finite double or nothing, and then apply the limits of their
 * own type before the cast.
 */
#include "world/layout_number.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int kSignificantDigits = 7;

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits with an optional fraction and exponent, after an optional sign. from_chars alone
// would also take "inf" and "nan" and refuse a leading "+".
std::optional<double> ParseDecimal(std::string_view text, bool allowFraction) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already gone, so a second one, as in "+-5", is refused here.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return std::nullopt;
  // For integers even "1.0" is refused, while "1E2" passes.
  if (!allowFraction && text.find('.') != std::string_view::npos) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Parsing must end exactly at the end of the text, so "12abc" gives nothing instead of 12.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::string FormatLayoutFloat(float value) {
  // Negative zero compares equal to 0, so this assignment drops its sign.
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kSignificantDigits);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string FormatLayoutInt(int value) { return std::to_string(value); }

std::optional<float> ParseLayoutFloat(std::string_view text) {
  auto value = ParseDecimal(text, true);
  // Checked while still a double, because casting a value beyond the float range is undefined.
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<int> ParseLayoutInt(std::string_view text) {
  // An exponent can still make a fraction: "15E-1" is 1.5, which the trunc test refuses. A double
  // holds both int limits exactly, so the range test is exact too.
  auto value = ParseDecimal(text, false);
  if (!value || std::trunc(*value) != *value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}
