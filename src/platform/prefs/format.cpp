/*
 * Turns a map of typed entries into text and back. Write emits the header and then the entries in
 * key order, so equal maps give equal text. Escaping removes raw tabs and newlines from keys and
 * strings, which lets Parse cut the text into lines and fields first and unescape afterwards.
 * Parse stops at the first line it cannot accept and reports its number.
 */
#include "platform/prefs/format.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace prefs::format {
namespace {

// Parse compares the whole first line with this text, so a changed header makes files written
// earlier unreadable.
constexpr const char* kHeader = "horde-prefs 1";

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    // The backslash itself must be escaped, or a key holding a backslash followed by the letter t
    // would read back as a tab.
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Steps on to the character after the backslash; a backslash at the very end has none, and the
    // text is refused.
    if (++i == s.size()) return false;
    if (s[i] == '\\')
      out += '\\';
    else if (s[i] == 't')
      out += '\t';
    else if (s[i] == 'n')
      out += '\n';
    else
      return false;
  }
  return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    // At the last field tab is npos, and substr cuts the oversized count at the end of the line.
    // Empty fields are kept, so an entry with an empty string still has three parts.
    parts.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. Numbers
  // out of range fail through ec.
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string Write(const std::map<std::string, Entry>& entries) {
  std::ostringstream out;
  out << kHeader << '\n';
  for (auto& [key, value] : entries) {
    if (auto i = std::get_if<int>(&value)) {
      out << "i\t" << Escape(key) << '\t' << *i << '\n';
    } else if (auto f = std::get_if<float>(&value)) {
      char buf[64];
      // Without a precision to_chars gives the shortest text that restores the same float,
      // whatever the locale.
      auto res = std::to_chars(buf, buf + sizeof buf, *f);
      out << "f\t" << Escape(key) << '\t' << std::string(buf, res.ptr) << '\n';
    } else {
      out << "s\t" << Escape(key) << '\t' << Escape(std::get<std::string>(value)) << '\n';
    }
  }
  return out.str();
}

// On failure out may already hold the entries of earlier lines, so callers should pass a map they
// can discard. A repeated key takes its last value.
bool Parse(const std::string& text, std::map<std::string, Entry>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    error = "no store header";
    return false;
  }
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    auto parts = SplitTabs(line);
    std::string key;
    if (parts.size() != 3 || parts[0].size() != 1 || !Unescape(parts[1], key)) {
      error = "line " + std::to_string(number) + " is malformed";
      return false;
    }
    // Stays false for an unknown type letter, which is therefore reported as a bad value.
    bool ok = false;
    switch (parts[0][0]) {
      case 'i': {
        int v;
        if ((ok = ParseNumber(parts[2], v))) out[key] = v;
        break;
      }
      case 'f': {
        float v;
        if ((ok = ParseNumber(parts[2], v))) out[key] = v;
        break;
      }
      case 's': {
        std::string v;
        if ((ok = Unescape(parts[2], v))) out[key] = v;
        break;
      }
    }
    if (!ok) {
      error = "line " + std::to_string(number) + " has a bad value";
      return false;
    }
  }
  return true;
}

}  // namespace prefs::format
