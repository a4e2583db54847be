/*
 * Captures a window's frame by way of a temporary BMP file, and computes which pixel of such a
 * frame shows a given world point.
 */
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace testing_support {

Bitmap ShootWindow(window::Window& window, const std::string& name) {
  window.Present();
  TempDir dir;
  Bitmap bmp;
  EXPECT_TRUE(window.SaveScreenshot(dir.File("frame.bmp")));
  EXPECT_TRUE(bmp.ReadBmp(dir.File("frame.bmp")));
  // Kept only where asked: a test program run by hand must not leave frames in whatever
  // folder it was started from.
  const char* keep = std::getenv("HORDE_SCREENSHOT_DIR");
  if (!keep || !*keep) return bmp;
  std::filesystem::path folder = keep;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(bmp.WritePng((folder / (name + ".png")).string()));
  return bmp;
}

std::pair<int, int> PixelOf(const render::View& view, engine::Vec3 p, int bar) {
  render::Mat4 clip = view.ProjectionMatrix() * view.ViewMatrix();
  engine::Vec3 c = clip.TransformPoint(p);
  // The fourth clip coordinate, worked out by hand because the transformed point has only three.
  // Dividing by it gives the perspective.
  float w = clip.At(3, 0) * p.x + clip.At(3, 1) * p.y + clip.At(3, 2) * p.z + clip.At(3, 3);
  float x = view.viewport.x + (c.x / w + 1) * 0.5f * view.viewport.width;
  float y = view.viewport.y + (c.y / w + 1) * 0.5f * view.viewport.height;
  // View coordinates start at the screen's centre with y upwards, pixels at the top left: without
  // bars, (0, 100) lands on pixel (640, 260).
  return {static_cast<int>(std::lround(640 + x)), static_cast<int>(std::lround(bar + 360 - y))};
}

}  // namespace testing_support
