/*
 * Walks a folder tree for PNG files, decodes each through SDL_image into tightly packed RGBA bytes
 * and returns them sorted by name. A decode that fails gives an image of width 0, and the walk
 * uses that as its failure test.
 */
#include "platform/window/picture_files.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/engine.h"

namespace window {

render::TextImage LoadPng(const std::string& path) {
  render::TextImage out;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  size_t row = static_cast<size_t>(out.width) * 4;
  // Copied row by row because a surface's pitch may be larger than width * 4; a picture 3 pixels
  // wide takes 12 bytes a row here whatever the pitch.
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row, pixels + static_cast<ptrdiff_t>(y) * rgba->pitch, row);
  SDL_FreeSurface(rgba);
  return out;
}

std::vector<PictureFile> LoadPictures(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<PictureFile> out;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return out;
  // Failures are reported through `error` instead of thrown; a failed step ends the walk and keeps
  // the pictures found so far.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->path().extension() != ".png") continue;
    fs::path relative = it->path().lexically_relative(folder);
    relative.replace_extension();
    PictureFile file{relative.generic_string(), LoadPng(it->path().string())};
    if (file.image.width <= 0) {
      engine::LogError("picture " + it->path().string() + " cannot be read: " + IMG_GetError());
      continue;
    }
    out.push_back(std::move(file));
  }
  // Stable order: the atlas packs the same way on every run.
  std::sort(out.begin(), out.end(), [](const PictureFile& a, const PictureFile& b) { return a.name < b.name; });
  return out;
}

}  // namespace window
