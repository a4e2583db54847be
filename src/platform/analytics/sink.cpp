/*
 * Records analytics events in memory and, when a path is set, appends each as a JSON line, opening
 * the file anew every time. The free LogEvent forwards to the current world's sink.
 */
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/analytics.h"

namespace analytics {
namespace {
std::string JsonString(const std::string& s) {
  std::ostringstream out;
  out << '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\')
      out << '\\' << c;
    else if (c < 0x20)
      out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(c) << std::dec;
    else
      out << c;
  }
  out << '"';
  return out.str();
}
}  // namespace

void Sink::LogEvent(const std::string& name) {
  // Kept before any file work, so Events() has the event even when writing fails.
  events_.push_back(name);
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::ofstream out(path_, std::ios::app);
  // Also catches a directory that could not be made, whose error code is not looked at.
  if (!out) {
    engine::LogWarning("analytics: cannot write ", path_);
    return;
  }
  engine::World* w = engine::World::CurrentOrNull();
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  out << "{\"timestamp\":\"" << stamp << "\",\"game_time\":" << std::fixed << std::setprecision(3)
      << (w ? w->RealTime() : 0.0) << ",\"event\":" << JsonString(name) << "}\n";
}

void LogEvent(const std::string& name) {
  engine::World* w = engine::World::CurrentOrNull();
  if (Sink* s = w ? w->GetService<Sink>() : nullptr) s->LogEvent(name);
}

}  // namespace analytics
