#pragma once
// Paints a draw list onto the GL canvas: sprites as pictures or themed surfaces (theme.h),
// rectangles through the letterbox, text through SDL_ttf with a cache of rendered runs, and
// interface views where the widgets have them. Pictures and text share one atlas texture, so
// the interface batches into a few draw calls. Without a font, text runs are drawn as boxes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_backend.h"
#include "platform/window/letterbox.h"
#include "platform/window/text_raster.h"
#include "platform/window/widget_draw_list.h"

namespace window {

class Painter {
 public:
  Painter(render::GlCanvas& canvas, TextRaster& text);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Loads the pictures of a folder (see picture_files.h); sprites without one are themed.
  void LoadPictures(const std::string& folder);
  // Text widths at the letterbox's scale, in reference pixels.
  MeasureText Measurer(const Letterbox& box);
  // Paints onto a framebuffer of `pixelWidth` x `pixelHeight`; a Model item flushes what lies
  // beneath it and calls `drawModel`.
  void Paint(const std::vector<DrawItem>& items, const Letterbox& box, int pixelWidth, int pixelHeight,
             const std::function<void(const DrawItem&)>& drawModel);
  // Ends the frame for the text cache; returns the texts rendered anew in it.
  int EndFrame();
  size_t CachedTexts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
