#pragma once
// The plain key-value store of the device: int, float and string entries.
//
// Writes stay in memory until Save. Save replaces the file atomically (a temporary file,
// flushed to disk, then renamed over the old one). Only a missing file starts a new store. A
// file that is not a store gives an empty store and is moved aside (to
// "<file>.unreadable-N"), never overwritten unseen. A file that cannot be opened or read (its
// mode, a link loop, a folder...), or one that cannot be moved aside, is left as it is: the
// store starts empty and saves nothing, so that defaults never replace the profile.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/world.h"

namespace prefs {

class Store : public engine::Service {
 public:
  // An empty path keeps the store in memory only (Save does nothing).
  explicit Store(std::string path = {});

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the store to its file; false (and a log line) when the file cannot be written or
  // is kept from being written over (see above).
  bool Save();

  const std::string& FilePath() const { return path_; }
  // The file that an unreadable store was moved to, if that happened at load.
  const std::optional<std::string>& MovedAside() const { return movedAside_; }

  // A clean exit saves.
  void OnQuit(engine::World&) override { Save(); }

 private:
  using Entry = std::variant<int, float, std::string>;
  void Load();
  void MoveAside(const std::string& error);
  std::string path_;
  std::map<std::string, Entry> entries_;
  std::optional<std::string> movedAside_;
  std::optional<std::string> keptBecause_;  // why the file at the path must not be replaced
};

// The store of the current world (every world of the game has one).
Store& Current();

// "$XDG_DATA_HOME/horde", else "$HOME/.local/share/horde".
std::string DefaultDataDir();

}  // namespace prefs
