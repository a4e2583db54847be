#include "platform/settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace settings {
namespace {
std::string Trim(const std::string& s) {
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

bool Settings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    values_[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  return true;
}

std::optional<std::string> Settings::Find(const std::string& key) const {
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  return Find(key).value_or(fallback);
}

const Settings& Current() {
  static const Settings empty;
  engine::World* w = engine::World::CurrentOrNull();
  const Settings* s = w ? w->GetService<Settings>() : nullptr;
  return s ? *s : empty;
}

}  // namespace settings
