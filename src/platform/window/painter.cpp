#include "platform/window/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/window/text_cache.h"
#include "platform/utf8.h"

namespace window {
namespace {

struct RenderedText {
  render::GlCanvas::Texture texture = 0;
  int width = 0, height = 0;
};

// A rough width for text without a font: wide CJK cells, narrow Latin ones.
float GuessWidth(std::string_view text, int size) {
  float w = 0;
  for (const utf8::CodePoint& cp : utf8::Decode(text)) w += static_cast<float>(size) * (cp.value >= 0x2E80 ? 1.0f : 0.55f);
  return w;
}

int PixelSize(int fontSize, float scale) {
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 4, 256);
}

// Whole pixels, so that rectangles side by side neither overlap nor leave seams.
PixelRect Snapped(const PixelRect& r) {
  float x0 = std::round(r.x), y0 = std::round(r.y);
  float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
  return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

}  // namespace

struct Painter::Impl {
  render::GlCanvas& canvas;
  TextRaster& text;
  TextCache<RenderedText> textures;
  TextCache<float> widths{{}, 120};

  Impl(render::GlCanvas& c, TextRaster& t)
      : canvas(c), text(t), textures([this](RenderedText& r) { canvas.Release(r.texture); }) {}

  float Measure(std::string_view s, int fontSize, bool bold, float scale) {
    int px = PixelSize(fontSize, scale);
    if (!text.HasFont()) return GuessWidth(s, fontSize);
    float w = widths.Get({std::string(s), px, 0, bold}, [&](const TextKey& k) {
      auto size = text.Size(k.text, k.pixelSize, k.bold);
      return size ? static_cast<float>(size->first) : GuessWidth(k.text, k.pixelSize);
    });
    return w / scale;
  }

  void Clip(const DrawItem& item, const Letterbox& box) {
    if (!item.clipped) return canvas.Clip(std::nullopt);
    PixelRect r = Snapped(box.ToPixels(item.clip));
    canvas.Clip(render::PixelViewport{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                      static_cast<int>(r.height)});
  }

  void Fill(const PixelRect& r, const widgets::Color& c) { canvas.Fill(r.x, r.y, r.width, r.height, c); }

  void Outline(const PixelRect& r, const widgets::Color& c) {
    Fill({r.x, r.y, r.width, 1}, c);
    Fill({r.x, r.y + r.height - 1, r.width, 1}, c);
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
    // Rendered white and tinted when drawn, so one texture serves every colour and fade.
    RenderedText& t = textures.Get({item.text, px, 0xFFFFFF, item.bold}, [&](const TextKey& k) {
      RenderedText out;
      render::TextImage image = text.Render({{k.text, {}, k.bold, false}}, k.pixelSize);
      out.texture = canvas.Upload(image);
      out.width = image.width;
      out.height = image.height;
      return out;
    });
    if (!t.texture) return;
    // Centred on the line box; drawn at its own pixel size for crisp glyphs.
    float x = std::round(area.x), y = std::round(area.y + (area.height - static_cast<float>(t.height)) * 0.5f);
    canvas.Image(t.texture, x, y, static_cast<float>(t.width), static_cast<float>(t.height), item.color);
  }
};

Painter::Painter(render::GlCanvas& canvas, TextRaster& text) : impl_(std::make_unique<Impl>(canvas, text)) {}
Painter::~Painter() = default;

MeasureText Painter::Measurer(const Letterbox& box) {
  float scale = box.Scale();
  return [this, scale](std::string_view text, int size, bool bold) { return impl_->Measure(text, size, bold, scale); };
}

void Painter::Paint(const std::vector<DrawItem>& items, const Letterbox& box, int pixelWidth, int pixelHeight,
                    const std::function<void(const DrawItem&)>& drawModel) {
  render::GlCanvas& canvas = impl_->canvas;
  canvas.Begin(pixelWidth, pixelHeight);
  for (const DrawItem& item : items) {
    impl_->Clip(item, box);
    switch (item.kind) {
      case DrawItem::Kind::Fill: impl_->Fill(Snapped(box.ToPixels(item.rect)), item.color); break;
      case DrawItem::Kind::Outline: impl_->Outline(Snapped(box.ToPixels(item.rect)), item.color); break;
      case DrawItem::Kind::Text: impl_->Text(item, box); break;
      case DrawItem::Kind::Model:
        canvas.Flush();
        if (drawModel) drawModel(item);
        canvas.Begin(pixelWidth, pixelHeight);
        break;
    }
  }
  canvas.Clip(std::nullopt);
  canvas.Flush();
}

int Painter::EndFrame() {
  int made = impl_->textures.MadeThisFrame();
  impl_->textures.EndFrame();
  impl_->widths.EndFrame();
  return made;
}

size_t Painter::CachedTexts() const { return impl_->textures.Size(); }

}  // namespace window
