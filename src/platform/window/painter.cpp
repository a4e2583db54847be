/*
 * Draws a frame's list of items, in order, through a batching GL canvas. Each item is mapped from
 * the reference screen to window pixels by the Letterbox, then drawn as a plain fill, an outline,
 * cached text, a picture from the atlas, or a themed surface when no picture has the sprite's
 * name. Models are drawn by the caller between two batches. Text images and widths are cached
 * across frames, so EndFrame must follow painting to age the caches and to recycle the atlas's
 * text space when it runs low.
 */
#include "platform/window/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/utf8.h"
#include "platform/window/atlas.h"
#include "platform/window/picture_files.h"
#include "platform/window/text_cache.h"
#include "platform/window/theme.h"

namespace window {
namespace {

// A text run's image: a region of the atlas, or a texture of its own when the atlas is full.
struct RenderedText {
  Atlas::Region region;
  // Tells the cache's release callback whether the texture belongs to this text alone; atlas
  // textures are shared and must not be released with one entry.
  bool own = false;
};

widgets::Color Times(widgets::Color c, widgets::Color t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

PixelRect Inset(const PixelRect& r, float d) {
  return {r.x + d, r.y + d, std::max(r.width - 2 * d, 0.0f), std::max(r.height - 2 * d, 0.0f)};
}

// The largest rectangle of the picture's aspect centred in `r`.
PixelRect Contained(const PixelRect& r, int width, int height) {
  // A 50 x 50 picture in a 200 x 100 area gets k = min(4, 2) = 2, so it is drawn 100 x 100 with 50
  // free on each side.
  float k = std::min(r.width / static_cast<float>(width), r.height / static_cast<float>(height));
  float w = static_cast<float>(width) * k, h = static_cast<float>(height) * k;
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

// A rough width for text without a font: wide CJK cells, narrow Latin ones.
float GuessWidth(std::string_view text, int size) {
  float w = 0;
  for (const utf8::CodePoint& cp : utf8::Decode(text))
    w += static_cast<float>(size) * (cp.value >= 0x2E80 ? 1.0f : 0.55f);
  return w;
}

int PixelSize(int fontSize, float scale) {
  // Size 20 at scale 1.5 becomes 30 pixels. The limits keep tiny windows from asking for size 0
  // and huge ones from making giant glyph images.
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 4, 256);
}

// Whole pixels, so that rectangles side by side neither overlap nor leave seams.
PixelRect Snapped(const PixelRect& r) {
  float x0 = std::round(r.x), y0 = std::round(r.y);
  // Rounds the edges, not the width: x 10.4 with width 10.2 covers 10 to 21, and a neighbour
  // starting at 20.6 begins at 21. At least one pixel remains, so thin lines do not vanish.
  float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
  return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

}  // namespace

struct Painter::Impl {
  // Canvas and rasteriser are borrowed and must outlive the painter.
  render::GlCanvas& canvas;
  TextRaster& text;
  Atlas atlas;
  TextCache<RenderedText> textures;
  TextCache<float> widths{{}, 120};

  Impl(render::GlCanvas& c, TextRaster& t)
      : canvas(c), text(t), atlas(c), textures([this](RenderedText& r) {
          if (r.own) canvas.Release(r.region.texture);
        }) {}

  float Measure(std::string_view s, int fontSize, bool bold, float scale) {
    int px = PixelSize(fontSize, scale);
    // The guess is already in reference units, so it skips the division by scale below.
    if (!text.HasFont()) return GuessWidth(s, fontSize);
    // Measured at the pixel size that will be drawn, then divided back: 90 pixels at scale 1.5 are
    // 60 reference units. Width does not depend on colour, so the key's colour is 0.
    float w = widths.Get({std::string(s), px, 0, bold}, [&](const TextKey& k) {
      auto size = text.Size(k.text, k.pixelSize, k.bold);
      return size ? static_cast<float>(size->first) : GuessWidth(k.text, k.pixelSize);
    });
    return w / scale;
  }

  void Clip(const DrawItem& item, const Letterbox& box) {
    // An unclipped item has to lift the clip that the item before it may have set.
    if (!item.clipped) return canvas.Clip(std::nullopt);
    PixelRect r = Snapped(box.ToPixels(item.clip));
    canvas.Clip(render::PixelViewport{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                      static_cast<int>(r.height)});
  }

  void Fill(const PixelRect& r, const widgets::Color& c) { canvas.Fill(r.x, r.y, r.width, r.height, c); }

  void Outline(const PixelRect& r, const widgets::Color& c) {
    Fill({r.x, r.y, r.width, 1}, c);
    Fill({r.x, r.y + r.height - 1, r.width, 1}, c);
    // The sides leave out the corner pixels that the top and bottom lines already cover, so a
    // translucent outline has no darker corners.
    Fill({r.x, r.y + 1, 1, r.height - 2}, c);
    Fill({r.x + r.width - 1, r.y + 1, 1, r.height - 2}, c);
  }

  void Text(const DrawItem& item, const Letterbox& box) {
    int px = PixelSize(item.fontSize, box.Scale());
    PixelRect area = box.ToPixels(item.rect);
    if (!text.HasFont()) {
      // Boxes where the characters would be: the layout stays readable as a layout.
      Outline(Snapped({area.x, area.y + area.height * 0.2f, area.width, area.height * 0.6f}), item.color);
      return;
    }
    // Rendered white and tinted when drawn, so one image serves every colour and fade.
    RenderedText& t = textures.Get({item.text, px, 0xFFFFFF, item.bold}, [&](const TextKey& k) {
      RenderedText out;
      render::TextImage image = text.Render({{k.text, {}, k.bold, false}}, k.pixelSize);
      if (std::optional<Atlas::Region> packed = atlas.AddText(image)) {
        out.region = *packed;
      } else {
        // With no room in the atlas the text gets its own texture, which the cache's callback
        // releases later.
        out.region = {canvas.Upload(image), {}, image.width, image.height};
        out.own = true;
      }
      return out;
    });
    // An image without a texture has nothing to draw.
    if (!t.region.texture) return;
    // Centred on the line box; drawn at its own pixel size for crisp glyphs.
    float w = static_cast<float>(t.region.width), h = static_cast<float>(t.region.height);
    // Rounded so that texels meet pixels: a 22-pixel image in a 30-pixel line box at y 100 starts
    // at 104.
    float x = std::round(area.x), y = std::round(area.y + (area.height - h) * 0.5f);
    // A soft dark copy beneath keeps captions legible on bright surfaces.
    if (px >= 14) {
      // The offset grows with the text: 1 pixel at size 14, 2 at size 32.
      float d = std::max(1.0f, std::round(static_cast<float>(px) / 16.0f));
      widgets::Color shade = kTextShadow;
      // The shadow fades along with its caption instead of staying behind.
      shade.a *= item.color.a;
      canvas.Image(t.region.texture, x + d, y + d, w, h, shade, t.region.uv);
    }
    canvas.Image(t.region.texture, x, y, w, h, item.color, t.region.uv);
  }

  void Sprite(const DrawItem& item, const Letterbox& box) {
    PixelRect r = box.ToPixels(item.rect);
    if (const Atlas::Region* picture = atlas.Picture(item.sprite)) {
      widgets::Color tint = item.color;
      // A picture has no separate disabled version, so it is darkened and made partly transparent;
      // themed surfaces get their look from InLook.
      if (item.look == Look::Disabled) tint = Times(tint, {0.55f, 0.55f, 0.6f, 0.8f});
      PixelRect at = Contained(r, picture->width, picture->height);
      canvas.Image(picture->texture, at.x, at.y, at.width, at.height, tint, picture->uv);
      return;
    }
    Themed(InLook(SurfaceFor(item.sprite), item.look), r, box.Scale(), item.color);
  }

  // Shadow, rim, gradient body and gloss, each a rounded shape of the same batch.
  void Themed(const Surface& s, const PixelRect& r, float scale, widgets::Color tint) {
    // Flat surfaces are snapped to whole pixels like plain fills and get no shadow, rim or gloss.
    if (s.Flat()) return Fill(Snapped(r), Times(s.top, tint));
    float radius = s.radius * scale;
    if (s.shadow > 0) {
      widgets::Color shade = kDropShadow;
      shade.a *= tint.a;
      // Drawn first and shifted down by 35% of its size: a shadow of 10 at scale 2 moves 7 pixels.
      canvas.Panel({r.x, r.y + s.shadow * 0.35f * scale, r.width, r.height, radius, s.shadow * scale, shade, shade});
    }
    float rim = s.rim.a > 0 ? s.rimWidth * scale : 0;
    // The rim is a full-size shape under the body, not a ring, so a translucent body lets its
    // colour show through.
    if (rim > 0) canvas.Panel({r.x, r.y, r.width, r.height, radius, 1, Times(s.rim, tint), Times(s.rim, tint)});
    PixelRect body = Inset(r, rim);
    // The inner radius shrinks by the rim so that both curves share a centre: radius 12 with a rim
    // of 2 leaves 10.
    canvas.Panel({body.x, body.y, body.width, body.height, std::max(radius - rim, 0.0f), 1, Times(s.top, tint),
                  Times(s.bottom, tint)});
    if (s.gloss > 0) {
      float d = 2 * scale;
      // The highlight covers the upper 45% of the body, set in by 2 reference units, and fades
      // from white to nothing.
      PixelRect g{body.x + d, body.y + d, std::max(body.width - 2 * d, 0.0f), body.height * 0.45f};
      canvas.Panel({g.x,
                    g.y,
                    g.width,
                    g.height,
                    std::max(radius - rim - d, 0.0f),
                    1,
                    {1, 1, 1, s.gloss * tint.a},
                    {1, 1, 1, 0}});
    }
  }
};

Painter::Painter(render::GlCanvas& canvas, TextRaster& text) : impl_(std::make_unique<Impl>(canvas, text)) {}
Painter::~Painter() = default;

void Painter::LoadPictures(const std::string& folder) {
  // The qualifier is needed: inside the class the plain name would find this method instead of the
  // free function. The file's name becomes the key that Sprite looks up.
  for (const PictureFile& file : window::LoadPictures(folder)) impl_->atlas.AddPicture(file.name, file.image);
}

MeasureText Painter::Measurer(const Letterbox& box) {
  float scale = box.Scale();
  // Holds the scale by value and the painter by pointer, so it must not outlive the painter and a
  // resized window needs a new one.
  return [this, scale](std::string_view text, int size, bool bold) { return impl_->Measure(text, size, bold, scale); };
}

void Painter::Paint(const std::vector<DrawItem>& items, const Letterbox& box, int pixelWidth, int pixelHeight,
                    const std::function<void(const DrawItem&)>& drawModel) {
  render::GlCanvas& canvas = impl_->canvas;
  canvas.Begin(pixelWidth, pixelHeight);
  for (const DrawItem& item : items) {
    impl_->Clip(item, box);
    switch (item.kind) {
      case DrawItem::Kind::Fill:
        impl_->Fill(Snapped(box.ToPixels(item.rect)), item.color);
        break;
      case DrawItem::Kind::Outline:
        impl_->Outline(Snapped(box.ToPixels(item.rect)), item.color);
        break;
      case DrawItem::Kind::Text:
        impl_->Text(item, box);
        break;
      case DrawItem::Kind::Sprite:
        impl_->Sprite(item, box);
        break;
      case DrawItem::Kind::Model:
        // Quads queued so far must reach the screen before the model, or they would end up on top
        // of it. Begin then sets the canvas up again after the caller's own drawing.
        canvas.Flush();
        if (drawModel) drawModel(item);
        canvas.Begin(pixelWidth, pixelHeight);
        break;
    }
  }
  // Leaves no clip behind for whatever draws next.
  canvas.Clip(std::nullopt);
  canvas.Flush();
}

int Painter::EndFrame() {
  // Read before the cache closes the frame, so the count covers the frame just painted.
  int made = impl_->textures.MadeThisFrame();
  impl_->textures.EndFrame();
  // Between frames no pending quad points into the atlas: its text space can start anew.
  if (impl_->atlas.TextSpaceLow()) {
    // Both are cleared together: a cached region kept past ClearText would show whatever text is
    // packed there next. Widths are plain numbers and can stay.
    impl_->textures.Clear();
    impl_->atlas.ClearText();
  }
  impl_->widths.EndFrame();
  return made;
}

size_t Painter::CachedTexts() const { return impl_->textures.Size(); }

}  // namespace window
