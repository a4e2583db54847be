#pragma once
// One texture for the interface's pictures and its rendered text, so that a whole interface
// frame draws with a handful of calls. Pictures are packed once and stay; text runs are
// packed after them as they come and all dropped together when the space runs low.
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/gl_backend.h"

namespace window {

// Places rectangles in rows ("shelves") inside a fixed area, top to bottom.
class ShelfPacker {
 public:
  struct Spot {
    int x = 0, y = 0;
  };
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  // Where a rectangle of this size goes, with `gap` pixels kept free around it; none when
  // it does not fit any more.
  std::optional<Spot> Place(int width, int height, int gap = 1);
  // Forgets everything placed after the mark (see Mark).
  void ResetTo(int markRow);
  // The first row below everything placed so far.
  int Mark() const { return rowTop_ + rowHeight_; }
  // How much of the area's height is taken, 0 to 1.
  float Used() const { return static_cast<float>(Mark()) / static_cast<float>(height_); }

 private:
  int width_, height_;
  int rowTop_ = 0, rowHeight_ = 0, rowX_ = 0;
};

class Atlas {
 public:
  static constexpr int kSize = 2048;
  // Pictures larger than this on a side get a texture of their own.
  static constexpr int kLargestPacked = 512;

  struct Region {
    render::GlCanvas::Texture texture = 0;
    render::GlCanvas::Uv uv;
    int width = 0, height = 0;
  };

  explicit Atlas(render::GlCanvas& canvas);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Keeps a named picture for the window's life; every picture comes before any text.
  void AddPicture(const std::string& name, const render::TextImage& image);
  const Region* Picture(const std::string& name) const;
  // A text image packed after the pictures; none when the space is full (draw it alone).
  std::optional<Region> AddText(const render::TextImage& image);
  // True when the text space is mostly used: the owner drops every text region, then calls
  // ClearText, between frames.
  bool TextSpaceLow() const { return packer_.Used() > 0.85f; }
  void ClearText() { packer_.ResetTo(picturesEnd_); }

 private:
  std::optional<Region> Pack(const render::TextImage& image);
  render::GlCanvas& canvas_;
  render::GlCanvas::Texture texture_ = 0;
  ShelfPacker packer_{kSize, kSize};
  int picturesEnd_ = 0;
  std::unordered_map<std::string, Region> pictures_;
};

}  // namespace window
