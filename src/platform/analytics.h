#pragma once
// The analytics sink: each event is appended as one JSON line
// {"timestamp": "<UTC>", "game_time": <simulated s>, "event": "<name>"}
// to a file in the data directory.
#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace analytics {

class Sink : public engine::Service {
 public:
  // An empty path keeps events in memory only.
  explicit Sink(std::string path = {}) : path_(std::move(path)) {}
  void LogEvent(const std::string& name);
  const std::vector<std::string>& Events() const { return events_; }
  const std::string& FilePath() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> events_;
};

// Sends an event through the current world's sink; nothing happens when it has none.
void LogEvent(const std::string& name);

}  // namespace analytics
