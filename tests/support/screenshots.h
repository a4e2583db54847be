#pragma once
// A window's frame drawn, read back, and kept as a PNG file in $HORDE_SCREENSHOT_DIR (the
// build folder under CTest; kept nowhere when it is not set) for people to look at.
#include <string>
#include <utility>

#include "platform/render.h"
#include "platform/window.h"
#include "support/image_files.h"

namespace testing_support {

Bitmap ShootWindow(window::Window& window, const std::string& name);

// A world point's pixel in a 1280 wide window showing the reference screen with bars of
// `bar` pixels above and below.
std::pair<int, int> PixelOf(const render::View& view, engine::Vec3 p, int bar = 0);

}  // namespace testing_support
