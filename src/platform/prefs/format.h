#pragma once
// The file format of the plain key-value store: a header line, then one entry per line,
//   horde-prefs 1
//   i <key> <int>
//   f <key> <float, shortest text that reads back exactly>
//   s <key> <string>
// with backslash, tab and newline escaped in keys and strings as \\, \t and \n, and the
// fields separated by single tabs.
#include <map>
#include <string>
#include <variant>

namespace prefs::format {

using Entry = std::variant<int, float, std::string>;

std::string Write(const std::map<std::string, Entry>& entries);
// False with a reason when the text is not a whole, well-formed store.
bool Parse(const std::string& text, std::map<std::string, Entry>& out, std::string& error);

}  // namespace prefs::format
