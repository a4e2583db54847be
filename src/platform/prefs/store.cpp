/*
 * Keeps the entries in memory and moves them between the map and the file. The constructor loads
 * once; getters and setters then work on the map alone, and Save writes all of it out. Load
 * decides whether later saves are allowed: once keptBecause_ is set, nothing here clears it, and
 * each Save of that store fails. A missing file, or a bad one that was moved aside, leaves saving
 * open.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/prefs.h"
#include "platform/prefs/format.h"

namespace prefs {
namespace {

// The rename is durable only once the folder's entry is on disk too; a folder that cannot be
// synced (some file systems refuse) leaves the save as good as the rename alone.
void SyncFolder(const std::string& file) {
  // A bare file name has an empty parent path, which stands for the working directory.
  std::string folder = std::filesystem::path(file).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Missing and Failed are kept apart because Load lets a missing file be created by Save but bars
// saving after a failed read.
enum class ReadResult { Read, Missing, Failed };

// The whole file. Missing only when there is no file by that name; any other error is Failed
// with its reason.
ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = std::strerror(errno);
    return ReadResult::Failed;
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal has taken nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // A folder gets this far, since it can be opened for reading and only the read fails.
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Read;
}

}  // namespace

Store::Store(std::string path) : path_(std::move(path)) { Load(); }

int Store::GetInt(const std::string& key, int fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  // The stored type must match exactly: an entry set as a float gives the fallback here, with no
  // conversion. The other getters follow the same rule.
  auto p = std::get_if<int>(&it->second);
  return p ? *p : fallback;
}

float Store::GetFloat(const std::string& key, float fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  auto p = std::get_if<float>(&it->second);
  return p ? *p : fallback;
}

std::string Store::GetString(const std::string& key, const std::string& fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  auto p = std::get_if<std::string>(&it->second);
  return p ? *p : fallback;
}

// Setting a key replaces the type as well as the value, so after SetFloat on the same key GetInt
// returns its fallback.
void Store::SetInt(const std::string& key, int value) { entries_[key] = value; }
void Store::SetFloat(const std::string& key, float value) { entries_[key] = value; }
void Store::SetString(const std::string& key, const std::string& value) { entries_[key] = value; }
bool Store::HasKey(const std::string& key) const { return entries_.count(key) != 0; }
void Store::DeleteKey(const std::string& key) { entries_.erase(key); }
void Store::DeleteAll() { entries_.clear(); }

void Store::Load() {
  if (path_.empty()) return;
  std::string text;
  std::string why;
  switch (ReadWholeFile(path_, text, why)) {
    case ReadResult::Missing:
      return;  // no file yet: a new player
    case ReadResult::Failed:
      keptBecause_ = "it could not be read (" + why + ")";
      engine::LogError("cannot read the settings file ", path_, ": ", why,
                       "; playing with defaults, and saving nothing over it");
      return;
    case ReadResult::Read:
      break;
  }
  // Parsing goes into a separate map, so the entries read before a bad line never reach the store.
  std::map<std::string, Entry> parsed;
  std::string error;
  if (format::Parse(text, parsed, error)) {
    entries_ = std::move(parsed);
    return;
  }
  MoveAside(error);
}

void Store::MoveAside(const std::string& error) {
  // Keep the unreadable file for a person to look at; the next save starts afresh.
  std::error_code ec;
  std::string aside;
  // Rename would replace an existing file, so the first unused number is sought: with "-1" and
  // "-2" present, the file becomes "-3".
  for (int n = 1;; ++n) {
    aside = path_ + ".unreadable-" + std::to_string(n);
    if (!std::filesystem::exists(aside, ec)) break;  // free, or refused: the rename says why
  }
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    keptBecause_ = "it is unreadable and could not be moved aside";
    engine::LogError("settings file ", path_, " is unreadable (", error, ") and could not move it to ", aside, ": ",
                     ec.message(), "; playing with defaults, and saving nothing over it");
    return;
  }
  movedAside_ = aside;
  engine::LogWarning("settings file ", path_, " is unreadable (", error, "); moved to ", aside);
}

bool Store::Save() {
  if (path_.empty()) return true;
  // Checked before anything is written, so not even the temporary file is touched.
  if (keptBecause_) {
    engine::LogError("not saving ", path_, ": ", *keptBecause_);
    return false;
  }
  std::error_code ec;
  // The error is not examined here; if the folder is still absent, the open below fails and the
  // save reports it.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // The temporary file sits beside the target because rename cannot cross file systems.
  std::string tmp = path_ + ".tmp";
  std::string data = format::Write(entries_);
  // Leftovers of an earlier attempt are truncated. Mode 0600 gives access to the owner alone, and
  // applies when the file is created.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < data.size();) {
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next round starts at
    // 4096 with 5904 left.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // Close comes first in the expression so that the descriptor is released even when an earlier
  // step failed.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(tmp.c_str(), path_.c_str()) == 0;
  if (ok) SyncFolder(path_);
  if (!ok) {
    engine::LogError("could not save ", path_, ": ", std::strerror(errno));
    std::remove(tmp.c_str());
  }
  return ok;
}

Store& Current() {
  Store* s = engine::World::Current().GetService<Store>();
  // Throwing here lets callers use the reference without a null test.
  if (!s) throw std::logic_error("the world has no key-value store");
  return *s;
}

std::string DefaultDataDir() {
  // A variable that is set but empty is treated like an unset one.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/horde";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/horde";
  // With neither variable usable the path is relative, so it depends on the working directory.
  return ".horde";
}

}  // namespace prefs
