/*
 * Draws fills, outlines and texts through an SDL renderer, with the letterbox turning layout units
 * into pixels. Paint takes text from a cache of textures and Measurer from a cache of widths; both
 * get their fonts from one map that fills on demand. EndFrame closes the frame for both caches.
 * Without a usable font the painter still works, with guessed widths and boxes for text. The
 * renderer is not owned and must outlive the painter, which destroys its textures.
 */
#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/sdl/text_cache.h"
#include "platform/sdl/font_locator.h"
#include "platform/utf8.h"

namespace window {
namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;

struct RenderedText {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

// Clamping first keeps an out-of-range colour from wrapping round; 0.5 gives 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Alpha is left out on purpose of the key: Text applies it when drawing, so one texture serves
// every opacity.
uint32_t Rgb(const widgets::Color& c) {
  return (static_cast<uint32_t>(Byte(c.r)) << 16) | (static_cast<uint32_t>(Byte(c.g)) << 8) | Byte(c.b);
}

// Rounds the edges, not the size, so rectangles that touch still touch in pixels: x 10.4 with
// width 5.2 covers 10 to 16, and a neighbour at 15.6 starts at 16. Each side is at least 1 pixel,
// so thin lines do not vanish.
SDL_Rect ToSdl(const PixelRect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
  return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

// A rough width for text without a font: wide CJK cells, narrow Latin ones.
float GuessWidth(std::string_view text, int size) {
  float w = 0;
  // At size 20, two Latin letters and one CJK character give 11 + 11 + 20 = 42.
  for (const utf8::CodePoint& cp : utf8::Decode(text)) w += static_cast<float>(size) * (cp.value >= 0x2E80 ? 1.0f : 0.55f);
  return w;
}

}  // namespace

struct Painter::Impl {
  SDL_Renderer* renderer;
  std::string regularPath, boldPath;
  bool ttfReady = false;
  bool fontMissingLogged = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and boldness
  TextCache<RenderedText> textures{[](RenderedText& t) { if (t.texture) SDL_DestroyTexture(t.texture); }};
  TextCache<float> widths{{}, 120};

  Impl(SDL_Renderer* r, const std::string& path) : renderer(r), regularPath(path) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) engine::LogWarning("window: SDL_ttf failed to start: ", TTF_GetError());
    if (!path.empty()) boldPath = BoldFontBeside(path);
    // Opens one size as a trial. If that fails the path is cleared, which makes HasFont false and
    // keeps later sizes from trying the file.
    if (!Font(24, false)) regularPath.clear();
  }

  // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only to match
  // a TTF_Init that succeeded.
  ~Impl() {
    textures.Clear();
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
    fonts.clear();
    if (ttfReady) TTF_Quit();
  }

  TTF_Font* Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttfReady && !regularPath.empty()) {
      const std::string& path = bold && !boldPath.empty() ? boldPath : regularPath;
      font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
      if (font && bold && boldPath.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // synthetic bold
    }
    if (!font && !fontMissingLogged) {
      fontMissingLogged = true;
      engine::LogWarning("window: no usable font (", regularPath.empty() ? "none found" : regularPath,
                         "); text is drawn as boxes. Set HORDE_FONT to a TTF/OTF/TTC file.");
    }
    // A failure is stored as null too, so the file is not opened again for every text.
    fonts[key] = font;
    return font;
  }

  static int PixelSize(int fontSize, float scale) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), kMinPixelSize, kMaxPixelSize);
  }

  // Measures at the pixel size that Text will draw, then divides by the scale, so the layout fits
  // the real glyphs. Size 16 at scale 1.5 is measured at 24 pixels, and 90 pixels come back as 60
  // units.
  float Measure(std::string_view text, int fontSize, bool bold, float scale) {
    int px = PixelSize(fontSize, scale);
    TTF_Font* font = Font(px, bold);
    // The guess uses the unscaled size, so it is in layout units already.
    if (!font) return GuessWidth(text, fontSize);
    // Width does not depend on colour, hence the fixed 0.
    TextKey key{std::string(text), px, 0, bold};
    float w = widths.Get(key, [&](const TextKey& k) {
      int width = 0, height = 0;
      TTF_SizeUTF8(font, k.text.c_str(), &width, &height);
      return static_cast<float>(width);
    });
    return w / scale;
  }

  void SetColor(const widgets::Color& c) {
    SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  }

  void Clip(const DrawItem& item, const Letterbox& box) {
    if (item.clipped) {
      SDL_Rect clip = ToSdl(box.ToPixels(item.clip));
      SDL_RenderSetClipRect(renderer, &clip);
    } else {
      // The clip rectangle stays set in the renderer, so an unclipped item must clear the one
      // before it.
      SDL_RenderSetClipRect(renderer, nullptr);
    }
  }

  void Text(const DrawItem& item, const Letterbox& box) {
    int px = PixelSize(item.fontSize, box.Scale());
    TTF_Font* font = Font(px, item.bold);
    PixelRect area = box.ToPixels(item.rect);
    if (!font) {
      // Boxes where the characters would be: the layout stays readable as a layout.
      SetColor(item.color);
      SDL_Rect r = ToSdl({area.x, area.y + area.height * 0.2f, area.width, area.height * 0.6f});
      SDL_RenderDrawRect(renderer, &r);
      return;
    }
    RenderedText& t = textures.Get({item.text, px, Rgb(item.color), item.bold}, [&](const TextKey& k) {
      RenderedText out;
      // Rendered opaque; the item's own alpha comes in at the draw.
      SDL_Color color{static_cast<Uint8>(k.rgb >> 16), static_cast<Uint8>(k.rgb >> 8), static_cast<Uint8>(k.rgb), 255};
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, k.text.c_str(), color)) {
        out.texture = SDL_CreateTextureFromSurface(renderer, s);
        out.width = s->w;
        out.height = s->h;
        SDL_FreeSurface(s);
      }
      if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
      return out;
    });
    if (!t.texture) return;
    // Set at each draw, because items of different opacity may share this texture and the value
    // stays with it.
    SDL_SetTextureAlphaMod(t.texture, Byte(item.color.a));
    // Centred on the line box; the texture is drawn at its own pixel size for crisp glyphs.
    SDL_Rect dst{static_cast<int>(std::lround(area.x)),
                 static_cast<int>(std::lround(area.y + (area.height - static_cast<float>(t.height)) * 0.5f)), t.width,
                 t.height};
    SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
  }
};

Painter::Painter(SDL_Renderer* renderer, const std::string& fontPath)
    : impl_(std::make_unique<Impl>(renderer, fontPath)) {}
Painter::~Painter() = default;

bool Painter::HasFont() const { return !impl_->regularPath.empty(); }

// The function returned holds this painter and the scale of the moment: it must not outlive the
// painter, and a changed letterbox scale needs a new one.
MeasureText Painter::Measurer(const Letterbox& box) {
  float scale = box.Scale();
  return [this, scale](std::string_view text, int size, bool bold) { return impl_->Measure(text, size, bold, scale); };
}

// Items are drawn in list order, later ones over earlier ones.
void Painter::Paint(const std::vector<DrawItem>& items, const Letterbox& box) {
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
  for (const DrawItem& item : items) {
    impl_->Clip(item, box);
    switch (item.kind) {
      case DrawItem::Kind::Fill: {
        impl_->SetColor(item.color);
        SDL_Rect r = ToSdl(box.ToPixels(item.rect));
        SDL_RenderFillRect(impl_->renderer, &r);
        break;
      }
      case DrawItem::Kind::Outline: {
        impl_->SetColor(item.color);
        SDL_Rect r = ToSdl(box.ToPixels(item.rect));
        SDL_RenderDrawRect(impl_->renderer, &r);
        break;
      }
      case DrawItem::Kind::Text: impl_->Text(item, box); break;
    }
  }
  // Keeps the last item's clip from cutting whatever is drawn next with this renderer.
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
}

int Painter::EndFrame() {
  // Read before the caches close the frame, while the count still belongs to it.
  int made = impl_->textures.MadeThisFrame();
  impl_->textures.EndFrame();
  impl_->widths.EndFrame();
  return made;
}

size_t Painter::CachedTexts() const { return impl_->textures.Size(); }

}  // namespace window
