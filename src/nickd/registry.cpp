#include "nickd/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/utf8.h"

namespace nickd {
namespace {

constexpr size_t kMinUnits = 3;
constexpr size_t kMaxUnits = 14;

bool IsForbidden(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         cp == U'[' || cp == U']';
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself last across a crash.
void SyncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool IsAcceptableName(std::string_view name) {
  std::optional<size_t> units = utf8::Utf16Length(name);
  if (!units || *units < kMinUnits || *units > kMaxUnits) return false;
  for (const utf8::CodePoint& cp : utf8::Decode(name))
    if (IsForbidden(cp.value)) return false;
  return true;
}

Registry::Registry(std::string path, size_t maxNames) : path_(std::move(path)), maxNames_(maxNames) {}

bool Registry::Load(std::string* error) {
  std::lock_guard lock(mutex_);
  names_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    if (!std::filesystem::exists(path_)) return true;
    *error = "cannot read " + path_;
    return false;
  }
  std::string line;
  for (size_t number = 1; std::getline(in, line); ++number) {
    if (!IsAcceptableName(line)) {
      *error = path_ + " line " + std::to_string(number) + " holds no acceptable name";
      names_.clear();
      return false;
    }
    names_.insert(line);
  }
  return true;
}

bool Registry::Contains(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return names_.count(name) != 0;
}

size_t Registry::Size() const {
  std::lock_guard lock(mutex_);
  return names_.size();
}

Registry::AddResult Registry::Add(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (names_.count(name)) return AddResult::Taken;
  if (names_.size() >= maxNames_) return AddResult::Full;
  names_.insert(name);
  std::string error;
  if (!SaveLocked(&error)) {
    names_.erase(name);
    return AddResult::StoreFailed;
  }
  return AddResult::Added;
}

bool Registry::SaveLocked(std::string* error) const {
  std::string text;
  for (const std::string& n : names_) text += n + '\n';
  std::filesystem::path target(path_);
  std::string temp = path_ + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
    *error = "cannot replace " + path_ + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  SyncDirectory(target.parent_path());
  return true;
}

}  // namespace nickd
