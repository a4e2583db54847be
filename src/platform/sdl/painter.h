#pragma once
// Paints a draw list into an SDL renderer: rectangles through the letterbox, text through
// SDL_ttf with a cache of rendered runs. Without a font, text runs are drawn as boxes.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/letterbox.h"

struct SDL_Renderer;

namespace window {

class Painter {
 public:
  // `fontPath` empty or unreadable: text shows as boxes (logged once).
  Painter(SDL_Renderer* renderer, const std::string& fontPath);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool HasFont() const;
  // Text widths at the letterbox's scale, in reference pixels.
  MeasureText Measurer(const Letterbox& box);
  void Paint(const std::vector<DrawItem>& items, const Letterbox& box);
  // Ends the frame for the text cache; returns the texts rendered anew in it.
  int EndFrame();
  size_t CachedTexts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
