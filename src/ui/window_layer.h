#pragma once
// Keeps open windows stacked: a window that opens moves, with every widget inside it, into a
// depth band above the windows already open, so that the last one opened is drawn on top and
// alone takes the taps that fall on it.
#include <vector>

#include "platform/engine.h"

class WindowLayer : public engine::Component {
 public:
  // The depth of the lowest band, and how many depths one window's widgets span.
  static constexpr int kBaseDepth = 100;
  static constexpr int kBandDepths = 12;

  int BandDepth() const { return band_; }
  // The open windows of the world, bottom to top.
  static std::vector<WindowLayer*> OpenWindows(engine::World& world);

  void OnEnable() override;

 private:
  void MoveTo(int band);
  int band_ = kBaseDepth;
};
