/*
 * Reads "key = value" text into a map and answers lookups from it, with environment variables
 * taking precedence. LoadFile bounds the size and hands the text to LoadText, which parses all of
 * it before touching the stored values. Lookups go through Find, and Current picks the settings of
 * the current world.
 */
#include "platform/settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace settings {
namespace {
std::string Trim(const std::string& s) {
  // Dropping "\r" lets files with CRLF line ends work.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

std::string EnvName(const std::string& key) {
  std::string name = "HORDE_" + key;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name;
}

bool Settings::LoadFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be opened");
  // One byte more than allowed tells a file that is too long.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail flags, which is normal; only bad() means
  // a read error.
  if (in.bad()) return fail("cannot be read");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return fail("is longer than " + std::to_string(kMaxFileBytes) + " bytes");
  std::string why;
  if (!LoadText(text, &why)) return fail(why);
  return true;
}

bool Settings::LoadText(std::string_view text, std::string* error) {
  // Collected apart, so a refusal at a later line leaves values_ untouched. A repeated key keeps
  // its last value.
  std::map<std::string, std::string> read;
  size_t number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (raw.size() > kMaxLineBytes) {
      if (error)
        *error = "line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return false;
    }
    std::string line = Trim(std::string(raw));
    if (line.empty() || line[0] == '#') continue;
    // The first "=" splits: "a = b = c" gives key "a" and value "b = c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    read[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  for (auto& [key, value] : read) values_[key] = std::move(value);
  return true;
}

std::optional<std::string> Settings::Find(const std::string& key) const {
  // A variable that is set but empty still wins over the files.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  return Find(key).value_or(fallback);
}

const Settings& Current() {
  // Static, so the returned reference stays valid.
  static const Settings empty;
  engine::World* w = engine::World::CurrentOrNull();
  const Settings* s = w ? w->GetService<Settings>() : nullptr;
  return s ? *s : empty;
}

}  // namespace settings
