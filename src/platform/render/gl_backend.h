#pragma once
// The OpenGL 3.3 core back end of the render layer, for the window (platform/window). Every
// call needs the GL context current; nothing here includes a GL header, so the window's code
// stays free of them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render.h"

namespace render {

// A rectangle in framebuffer pixels with GL's lower-left origin.
struct PixelViewport {
  int x = 0, y = 0, width = 0, height = 0;
};

// What a submission cost.
struct SubmitStats {
  int drawCalls = 0;
  int instances = 0;
  int uploads = 0;  // meshes and text textures sent to the GPU anew
};

// Draws draw lists: meshes lit by the list's light, billboards with text from a source.
class GlRenderer {
 public:
  // Null (logged) when the context cannot run the shaders.
  static std::unique_ptr<GlRenderer> Create();
  virtual ~GlRenderer() = default;
  // The text images of text billboards; none: text billboards are left out.
  virtual void SetTextSource(TextSource* source) = 0;
  // Draws the list inside `where` of the bound framebuffer: clears the depth there first (and
  // the colour, when the view has a background).
  virtual SubmitStats Draw(const DrawList& list, const MeshTable& meshes, PixelViewport where) = 0;
  // Ends a frame: text textures unused for a while are freed.
  virtual void EndFrame() = 0;
};

// An offscreen colour and depth target the frame is drawn into, then shown or read back.
class GlTarget {
 public:
  static std::unique_ptr<GlTarget> Create();
  virtual ~GlTarget() = default;
  // Binds the target for drawing at this size (made anew when the size changes); false when
  // the framebuffer is incomplete.
  virtual bool Bind(int width, int height) = 0;
  // Copies the target to the window's framebuffer.
  virtual void Show() = 0;
  // The target's pixels, RGBA, top row first.
  virtual std::vector<uint8_t> Read(int& width, int& height) = 0;
};

// A part of a texture, in texture coordinates (0 to 1, top row first).
struct TextureUv {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
// A rectangle with rounded corners and a vertical gradient; `blur` widens its edge into a
// soft fall-off of that many pixels on each side (a shadow), 1 is a crisp antialiased edge.
struct RoundedRect {
  float x = 0, y = 0, width = 0, height = 0;
  float radius = 0;
  float blur = 1;
  Color top, bottom;
};

// Flat rectangles, rounded panels and images in framebuffer pixels (top-left origin, y down),
// for the widgets. Everything between two flushes that samples one texture is one draw call:
// flat and rounded shapes sample nothing, so they never break a batch.
class GlCanvas {
 public:
  using Texture = uint32_t;
  using Uv = TextureUv;
  using Rounded = RoundedRect;

  static std::unique_ptr<GlCanvas> Create();
  virtual ~GlCanvas() = default;
  // Starts drawing onto a framebuffer of this size, alpha-blended, without depth.
  virtual void Begin(int width, int height) = 0;
  virtual void Fill(float x, float y, float w, float h, Color color) = 0;
  virtual void Panel(const Rounded& shape) = 0;
  // An image tinted by a colour (its alpha included), or a part of it.
  virtual void Image(Texture texture, float x, float y, float w, float h, Color tint, Uv part = Uv()) = 0;
  // Limits what follows to a rectangle (pixels, top-left origin); none: the whole target.
  virtual void Clip(std::optional<PixelViewport> topLeftRect) = 0;
  // Draws what is pending; call before something else draws into the framebuffer.
  virtual void Flush() = 0;
  virtual Texture Upload(const TextImage& image) = 0;
  // An empty (transparent) texture to fill in parts with Update.
  virtual Texture Create(int width, int height) = 0;
  // Writes an image into a texture at a pixel position. What is pending is drawn later, so
  // the part written must be one that no pending image shows (a fresh part of an atlas).
  virtual void Update(Texture texture, int x, int y, const TextImage& image) = 0;
  virtual void Release(Texture texture) = 0;
  // The draw calls made since the last call.
  virtual int TakeDrawCalls() = 0;
};

// Clears the bound framebuffer to a colour (inside a rectangle when given).
void GlClear(Color color, std::optional<PixelViewport> inside = std::nullopt);

}  // namespace render
