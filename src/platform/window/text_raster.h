#pragma once
// Text into pixels through SDL_ttf with the window's font: measured and rendered runs for the
// widgets, and marked-up lines for the 3D view's text billboards.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "platform/widgets.h"

typedef struct _TTF_Font TTF_Font;

namespace window {

class TextRaster {
 public:
  // `fontPath` empty or unreadable: no font (logged once); measures and images are empty.
  explicit TextRaster(const std::string& fontPath);
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  bool HasFont() const { return !regularPath_.empty(); }
  // The size of a run's image in pixels; none without a font.
  std::optional<std::pair<int, int>> Size(std::string_view text, int pixelSize, bool bold);
  // The runs side by side in their colours, as RGBA; empty without a font.
  render::TextImage Render(const std::vector<widgets::TextRun>& runs, int pixelSize);

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  std::string regularPath_, boldPath_;
  bool ttfReady_ = false;
  bool missingLogged_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// Marked-up lines for text billboards (see platform/render.h).
class BillboardText : public render::TextSource {
 public:
  explicit BillboardText(TextRaster& raster) : raster_(raster) {}
  // Measured once per text and size: tags are measured every frame.
  float Aspect(std::string_view markup, int pixelSize) override;
  render::TextImage Render(std::string_view markup, int pixelSize) override;

 private:
  static constexpr size_t kMaxRemembered = 2048;
  TextRaster& raster_;
  std::map<std::pair<std::string, int>, float, std::less<>> aspects_;
};

}  // namespace window
