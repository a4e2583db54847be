// The plain store's file as the store loads it: any bytes are refused with a reason or read
// whole; what is read writes back to a file that reads to the same entries. Through the
// store itself, an unreadable file is moved aside and leaves an empty store.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_world.h"
#include "platform/prefs.h"
#include "platform/prefs/format.h"

namespace {

using Entries = std::map<std::string, prefs::format::Entry>;

std::string TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("horde-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

void LoadThroughTheStore(const std::string& bytes, bool readable) {
  static const std::string dir = TempDir();
  const std::string path = dir + "/prefs";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(path, std::ios::binary) << bytes;
  prefs::Store store(path);
  fuzzing::Check(store.MovedAside().has_value() == !readable, "an unreadable file and only that is moved aside");
  fuzzing::Check(readable || !store.HasKey(""), "an unreadable file leaves an empty store");
  fuzzing::Check(readable == std::filesystem::exists(path), "a readable file stays, an unreadable one goes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::QuietWorld quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Entries entries;
  std::string error;
  const bool readable = prefs::format::Parse(bytes, entries, error);
  if (!readable) {
    fuzzing::Check(!error.empty(), "a refusal names its reason");
  } else {
    const std::string written = prefs::format::Write(entries);
    Entries again;
    fuzzing::Check(prefs::format::Parse(written, again, error), "a written store reads back");
    fuzzing::Check(prefs::format::Write(again) == written, "a written store keeps its entries");
    fuzzing::Check(again.size() == entries.size(), "a written store keeps its keys");
  }
  // The file path costs a file system round trip: taken for small inputs only.
  if (size < 512) LoadThroughTheStore(bytes, readable);
  return 0;
}
