#pragma once
// Headless runs have no window: this writes what the screen shows to the log instead. Each
// frame, every label under its object that is on and whose text changed to something not
// blank is logged once as plain text (engine::LogInfo), prefixed with the label's object
// name: "screen AlertText: Connecting...". The frame-rate counter is left out. A switch of
// the screen frame is logged too ("screen: lobby"), the loading overlay going on or off
// ("screen: loading on"), every change of the connection ("network: in a room, offline") and
// of the music ("music: Music/Loby 3").
#include <string>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/widgets.h"

class ScreenLog : public engine::Component {
 public:
  void LateUpdate() override;

 private:
  std::string Where(const widgets::Label& label) const;
  void LogScreenSwitch();
  void LogLoading();
  void LogConnection();
  void LogMusic();
  void LogLabels();
  std::string screen_;
  std::string loading_;
  std::string connection_;
  std::string music_ = "off";  // silent until the first track
  struct Seen {
    engine::Ref<widgets::Label> label;
    uint64_t revision = 0;
  };
  std::unordered_map<const widgets::Label*, Seen> seen_;
};
