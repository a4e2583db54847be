#pragma once
// Numbers in texts that travel between players: the same digits on every device, whatever
// the locale (decimal digits, "." as the decimal separator, "-" as the minus sign, no group
// separators).
#include <optional>
#include <string>
#include <string_view>

// Shortest general form with at most seven significant digits: 9, -12.5, 0.3333333, 1E-05,
// 1.234568E+07. Negative zero is written as 0.
std::string FormatLayoutFloat(float value);
std::string FormatLayoutInt(int value);

// Both accept surrounding blanks, a leading sign and the exponent form ("1E2" is 100 as an
// integer too). None for anything else, for a value out of range, and for an integer with a
// fractional part.
std::optional<float> ParseLayoutFloat(std::string_view text);
std::optional<int> ParseLayoutInt(std::string_view text);
