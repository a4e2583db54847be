/*
 * Opens fonts through SDL_ttf and turns styled runs into sizes or RGBA images. Size and Render
 * both get their font from Font, so measuring and drawing agree for the same pixel size and
 * weight. BillboardText sits on top: it parses markup, remembers aspect ratios and leaves the
 * drawing to the raster. Without a usable font, Size gives nothing and Render an empty image.
 */
#include "platform/window/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/window/font_locator.h"

namespace window {
namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TextRaster::TextRaster(const std::string& path) : regularPath_(path) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine::LogWarning("window: SDL_ttf failed to start: ", TTF_GetError());
  if (!path.empty()) boldPath_ = BoldFontBeside(path);
  // Tries the font once at the start. If it cannot be opened, the cleared path keeps later calls
  // to Font from trying the disk again.
  if (!Font(24, false)) regularPath_.clear();
}

// Fonts must be closed before TTF_Quit, which is called only to match a successful TTF_Init.
TextRaster::~TextRaster() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

// The returned font stays owned by fonts_, so callers must not close it; null means there is none.
TTF_Font* TextRaster::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (ttfReady_ && !regularPath_.empty()) {
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    if (font && bold && boldPath_.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // synthetic bold
  }
  if (!font && !missingLogged_) {
    missingLogged_ = true;
    engine::LogWarning("window: no usable font (", regularPath_.empty() ? "none found" : regularPath_,
                       "); text is drawn as boxes. Set HORDE_FONT to a TTF/OTF/TTC file.");
  }
  // A failure is stored as null too, so the same size and weight is not opened again at each call.
  fonts_[key] = font;
  return font;
}

std::optional<std::pair<int, int>> TextRaster::Size(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return std::nullopt;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
  // The height is at least that of the font, so empty text still measures as a full line.
  return std::make_pair(w, std::max(h, TTF_FontHeight(font)));
}

// Renders each run to its own surface, then copies them side by side into one image. Runs that are
// empty or fail to render are left out.
render::TextImage TextRaster::Render(const std::vector<widgets::TextRun>& runs, int pixelSize) {
  std::vector<SDL_Surface*> parts;
  int width = 0, height = 0;
  for (const widgets::TextRun& run : runs) {
    TTF_Font* font = Font(pixelSize, run.bold);
    if (!font || run.text.empty()) continue;
    SDL_Color color{Byte(run.color.r), Byte(run.color.g), Byte(run.color.b), Byte(run.color.a)};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), color);
    if (!s) continue;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) continue;
    parts.push_back(rgba);
    width += rgba->w;
    height = std::max(height, rgba->h);
  }
  render::TextImage image;
  if (width > 0 && height > 0) {
    image.width = width;
    image.height = height;
    // Filled with transparent pixels: runs are aligned at the top, and a shorter one leaves the
    // space below it clear.
    image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    int x = 0;
    for (SDL_Surface* s : parts) {
      SDL_LockSurface(s);
      for (int row = 0; row < s->h; ++row)
        std::memcpy(&image.rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4],
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(row) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4);
      SDL_UnlockSurface(s);
      x += s->w;
    }
  }
  for (SDL_Surface* s : parts) SDL_FreeSurface(s);
  return image;
}

float BillboardText::Aspect(std::string_view markup, int pixelSize) {
  auto key = std::make_pair(std::string(markup), pixelSize);
  if (auto it = aspects_.find(key); it != aspects_.end()) return it->second;
  if (aspects_.size() >= kMaxRemembered) aspects_.clear();  // changing texts (timers) start afresh
  // Height starts at 1, so the division is valid when there is no text or no font; the aspect is
  // then 0.
  int width = 0, height = 1;
  for (const widgets::TextRun& run : widgets::ParseMarkup(markup))
    if (auto size = raster_.Size(run.text, pixelSize, run.bold)) {
      width += size->first;
      height = std::max(height, size->second);
    }
  return aspects_[key] = static_cast<float>(width) / static_cast<float>(height);
}

render::TextImage BillboardText::Render(std::string_view markup, int pixelSize) {
  return raster_.Render(widgets::ParseMarkup(markup), pixelSize);
}

}  // namespace window
