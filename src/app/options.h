#pragma once
// The command line of horde.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // simulated seconds to run; unset: until stopped
  std::optional<uint64_t> seed;   // unset: drawn from the system's entropy at start-up
  std::string profileDir;         // empty: the user's data directory
  std::string language;           // "ko", "en", "ja"; empty: from the environment
  std::string settingsFile;       // replaces assets/settings.cfg
  bool autoplay = false;          // play unattended: name, Start, rounds
  bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* Usage();

}  // namespace app
