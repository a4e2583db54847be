#pragma once
// Logging. Each line carries the simulated time and the name of the world that wrote it.
#include <functional>
#include <sstream>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string& line)>;

// Writes one line through the current world's sink (stderr by default).
void Log(LogLevel level, const std::string& message);

template <class... A>
std::string Concat(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}
template <class... A>
void LogInfo(const A&... parts) {
  Log(LogLevel::Info, Concat(parts...));
}
template <class... A>
void LogWarning(const A&... parts) {
  Log(LogLevel::Warning, Concat(parts...));
}
template <class... A>
void LogError(const A&... parts) {
  Log(LogLevel::Error, Concat(parts...));
}

}  // namespace engine
