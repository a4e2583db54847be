/*
 * Builds the whole line first, then passes it on in one piece; with no current world the time
 * reads 0.000, the name is left out and the line goes to stderr.
 */
#include <iomanip>
#include <iostream>
#include <sstream>

#include "platform/engine/world.h"

namespace engine {

void Log(LogLevel level, const std::string& message) {
  World* w = World::CurrentOrNull();
  std::ostringstream line;
  line << '[' << std::fixed << std::setprecision(3) << std::setw(9) << (w ? w->RealTime() : 0.0) << "] ";
  if (w) line << '[' << w->Name() << "] ";
  if (level == LogLevel::Warning) line << "warning: ";
  if (level == LogLevel::Error) line << "error: ";
  line << message;
  if (w && w->GetLogSink())
    w->GetLogSink()(level, line.str());
  else
    std::cerr << line.str() << '\n';
}

}  // namespace engine
