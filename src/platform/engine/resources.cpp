/*
 * Keeps prefabs and raw bytes by path; bytes that were not registered are read from files under
 * the asset directory.
 */
#include <fstream>
#include <sstream>

#include "platform/engine/world.h"

namespace engine {

namespace {

// Splits at each slash and compares whole parts, so "a/../b" is refused while "a..b" passes.
bool SafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  std::istringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace

void World::RegisterPrefab(const std::string& path, Prefab::Builder builder) {
  // Registering a path again destroys its earlier Prefab, and pointers LoadPrefab gave out for it
  // dangle.
  prefabs_[path] = std::make_unique<Prefab>(*this, path, std::move(builder));
}

const Prefab* World::LoadPrefab(const std::string& path) const {
  auto it = prefabs_.find(path);
  return it == prefabs_.end() ? nullptr : it->second.get();
}

void World::RegisterBytes(const std::string& path, std::string bytes) { bytes_[path] = std::move(bytes); }

std::optional<std::string> World::LoadBytes(const std::string& path) const {
  // Registered bytes come before the path check, so their keys may take any form.
  if (auto it = bytes_.find(path); it != bytes_.end()) return it->second;
  if (!SafeRelativePath(path)) return std::nullopt;
  for (const char* ext : {"", ".bytes", ".txt"}) {
    std::ifstream in(assetDir_ + "/" + path + ext, std::ios::binary);
    if (!in) continue;
    std::ostringstream data;
    data << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return data.str();
  }
  return std::nullopt;
}

}  // namespace engine
