#pragma once
// The interface pictures on disk: every PNG under a folder, named by its path inside it
// without the extension ("Logo/logo_en" for Logo/logo_en.png), as straight-alpha RGBA.
#include <string>
#include <utility>
#include <vector>

#include "platform/render.h"

namespace window {

struct PictureFile {
  std::string name;
  render::TextImage image;
};

// Unreadable files are skipped (logged); a missing folder gives none.
std::vector<PictureFile> LoadPictures(const std::string& folder);

// One PNG as RGBA; empty (0 x 0) when it cannot be read.
render::TextImage LoadPng(const std::string& path);

}  // namespace window
