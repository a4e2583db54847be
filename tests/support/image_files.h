#pragma once
// Screenshots for tests: the window's 32-bit BMP files read back, and PNG files written for
// people to look at.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  // Reads a 32-bit BMP file; false when it is not one.
  bool ReadBmp(const std::string& path);
  std::array<int, 3> Rgb(int x, int y) const;
  // Writes the image as an uncompressed PNG; false on failure.
  bool WritePng(const std::string& path) const;
};

}  // namespace testing_support
