#pragma once
// The nickname registry of horde-nickd: the set of taken names, kept in a text file (one UTF-8
// name a line) that is replaced atomically on every registration. Safe to use from the
// server's worker threads.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace nickd {

// A name the registry accepts: valid UTF-8 of 3 to 14 UTF-16 units, without control or line
// separator characters (the file keeps one name a line) and without "[" or "]".
bool IsAcceptableName(std::string_view name);

class Registry {
 public:
  enum class AddResult { Added, Taken, Full, StoreFailed };

  Registry(std::string path, size_t maxNames);
  // Reads the file; a missing file is an empty registry. False (with `error`) when the file
  // cannot be read or holds a line that is no acceptable name: the file is then left alone.
  bool Load(std::string* error);

  bool Contains(const std::string& name) const;
  // Check and insert in one step, so two players can never both get one name. The name is
  // taken only once the file holding it has replaced the old one.
  AddResult Add(const std::string& name);
  size_t Size() const;

 private:
  bool SaveLocked(std::string* error) const;

  std::string path_;
  size_t maxNames_;
  mutable std::mutex mutex_;
  std::unordered_set<std::string> names_;
};

}  // namespace nickd
