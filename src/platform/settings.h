#pragma once
// Deployment settings: the application id, relay addresses, the nickname host, ads ids, the
// store's key text. Development defaults ship in assets/settings.cfg ("key = value" lines,
// "#" comments); a deployment replaces the file (--settings FILE) or overrides single keys with
// environment variables: key "server_key" is read from HORDE_SERVER_KEY.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/world.h"

namespace settings {

class Settings : public engine::Service {
 public:
  Settings() = default;
  // Larger files and longer lines are no settings file (a device such as /dev/zero never
  // ends): they are refused rather than read.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxLineBytes = 4096;
  // Reads a settings file; false (with the reason in `error`) when it cannot be read or is
  // refused, the settings then as they were. Later files override earlier ones.
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  // The same for the text of a settings file.
  bool LoadText(std::string_view text, std::string* error = nullptr);
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  // The environment variable wins over the files.
  std::optional<std::string> Find(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback = {}) const;

 private:
  std::map<std::string, std::string> values_;
};

// The settings of the current world (an empty set when it has none).
const Settings& Current();

// The environment variable that overrides a key: "server_key" -> "HORDE_SERVER_KEY".
std::string EnvName(const std::string& key);

}  // namespace settings
