#pragma once
// A hidden window for tests: on the display the test runs under (Xvfb in CTest), else on
// SDL's display-less EGL driver; null when neither gives OpenGL 3.3.
#include <dlfcn.h>
#include <link.h>

#include <memory>

#include "platform/window.h"

namespace window {

// The GL driver keeps some memory for the life of the process and is unloaded when SDL
// closes video; the leak check at exit could then neither name nor suppress it (see
// tests/support/gl_leaks.supp). Keeping every loaded library loaded names them.
inline void KeepLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

inline std::unique_ptr<Window> OpenOffscreen(engine::World& world, int w, int h) {
  for (const char* driver : {"", "offscreen"}) {
    WindowOptions o;
    o.hidden = true;
    o.width = w;
    o.height = h;
    o.videoDriver = driver;
    if (auto window = Window::Open(world, o)) {
      KeepLoadedLibraries();
      return window;
    }
  }
  return nullptr;
}

}  // namespace window
