#pragma once
// A hidden window for tests: on the display the test runs under (Xvfb in CTest), else on
// SDL's display-less EGL driver; null when neither gives OpenGL 3.3.
#include <memory>

#include "platform/window.h"

namespace window {

inline std::unique_ptr<Window> OpenOffscreen(engine::World& world, int w, int h) {
  for (const char* driver : {"", "offscreen"}) {
    WindowOptions o;
    o.hidden = true;
    o.width = w;
    o.height = h;
    o.videoDriver = driver;
    if (auto window = Window::Open(world, o)) return window;
  }
  return nullptr;
}

}  // namespace window
