/*
 * Packs pictures and rendered text row by row into one shared texture. AddPicture gives an image
 * its own texture when it is too large or no longer fits, while AddText returns none and leaves
 * that case to the caller. picturesEnd_ marks the row below the last picture and ClearText resets
 * the packer to it, so pictures have to be added before text.
 */
#include "platform/window/atlas.h"

#include <algorithm>

namespace window {

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int width, int height, int gap) {
  // The gap is added on the right and below; earlier neighbours bring their own. In an area 100
  // wide, widths 60 and 50 need 61 + 51, so the second starts a new row.
  int w = width + gap, h = height + gap;
  if (w > width_ || h > height_) return std::nullopt;
  if (rowX_ + w > width_) {  // a new row under the current one
    rowTop_ += rowHeight_;
    rowX_ = rowHeight_ = 0;
  }
  if (rowTop_ + h > height_) return std::nullopt;
  Spot spot{rowX_, rowTop_};
  rowX_ += w;
  rowHeight_ = std::max(rowHeight_, h);
  return spot;
}

void ShelfPacker::ResetTo(int markRow) {
  rowTop_ = std::clamp(markRow, 0, height_);
  rowX_ = rowHeight_ = 0;
}

Atlas::Atlas(render::GlCanvas& canvas) : canvas_(canvas), texture_(canvas.Create(kSize, kSize)) {}

Atlas::~Atlas() {
  // Packed pictures share texture_, which is released once after the loop.
  for (auto& [name, region] : pictures_)
    if (region.texture != texture_) canvas_.Release(region.texture);
  canvas_.Release(texture_);
}

std::optional<Atlas::Region> Atlas::Pack(const render::TextImage& image) {
  // Without a shared texture every image is refused, so pictures fall back to textures of their
  // own.
  if (!texture_ || image.width <= 0 || image.height <= 0) return std::nullopt;
  std::optional<ShelfPacker::Spot> spot = packer_.Place(image.width, image.height);
  if (!spot) return std::nullopt;
  canvas_.Update(texture_, spot->x, spot->y, image);
  // Texel centres inside the image: linear filtering never reads the neighbours.
  constexpr float kSide = static_cast<float>(kSize);
  Region r;
  r.texture = texture_;
  r.width = image.width;
  r.height = image.height;
  r.uv = {static_cast<float>(spot->x) / kSide, static_cast<float>(spot->y) / kSide,
          static_cast<float>(spot->x + image.width) / kSide, static_cast<float>(spot->y + image.height) / kSide};
  return r;
}

void Atlas::AddPicture(const std::string& name, const render::TextImage& image) {
  // A repeated name keeps the first picture.
  if (pictures_.count(name)) return;
  std::optional<Region> region;
  if (image.width <= kLargestPacked && image.height <= kLargestPacked) region = Pack(image);
  if (!region) {
    Region own;
    own.texture = canvas_.Upload(image);
    own.width = image.width;
    own.height = image.height;
    // A failed upload stores nothing, so Picture returns null for the name and a later call can
    // try again.
    if (!own.texture) return;
    region = own;
  }
  pictures_.emplace(name, *region);
  picturesEnd_ = packer_.Mark();
}

// The pointer stays valid while more pictures are added, as unordered_map does not move its
// elements.
const Atlas::Region* Atlas::Picture(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::optional<Atlas::Region> Atlas::AddText(const render::TextImage& image) { return Pack(image); }

}  // namespace window
