// Flat rectangles, rounded panels and images for the widgets, batched until the texture or
// the clip changes.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/render/gl_backend.h"
#include "platform/render/gl_program.h"

namespace render {
namespace {

// Pixels with y down become clip coordinates with y up. For a 800 by 600 target, pixel (200, 150)
// gives x = 200 / 800 * 2 - 1 = -0.5 and y = 1 - 150 / 600 * 2 = 0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // offset from the shape's centre, half width, half height
layout(location = 4) in vec3 aRound;  // corner radius, edge blur, mode
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec3 vRound;
void main() {
  gl_Position = vec4(aPixel.x / uSize.x * 2.0 - 1.0, 1.0 - aPixel.y / uSize.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vRound = aRound;
}
)";

// Modes: 0 flat, 1 textured, 2 rounded rectangle by its signed distance.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec3 vRound;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vRound.z < 0.5) {
    fragColor = vColor;
  } else if (vRound.z < 1.5) {
    fragColor = vColor * texture(uTexture, vUv);
  } else {
    float r = vRound.x;
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float cover = clamp(0.5 - d / max(vRound.y, 1.0), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * cover);
  }
}
)";

// The values travel as floats in each vertex, and the fragment shader tells them apart at 0.5 and
// 1.5, so a change here must be made there too.
enum Mode { kFlat = 0, kTextured = 1, kRounded = 2 };

// One corner as the vertex buffer holds it. The attributes read runs of neighbouring floats (x and
// y, u and v, the colour's four, dx to halfH, radius to mode), so the field order must match the
// shader's inputs.
struct CanvasVertex {
  float x, y, u, v;
  Color color;
  float dx, dy, halfW, halfH;
  float radius, blur, mode;
};

// Shapes gather in pending_ as triangles in call order and reach GL only in Flush. One flush has
// one clip and one texture, so Clip and Use flush before they change either; the mode sits in each
// vertex, which lets flat, rounded and textured quads share a draw call.
class Canvas final : public GlCanvas {
 public:
  explicit Canvas(GLuint program) : program_(program) {
    size_ = glGetUniformLocation(program, "uSize");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    // glVertexAttribPointer records the buffer bound at that moment in the bound vertex array, so
    // both binds must come before the Attribute calls. Flush later refills the same buffer, and
    // the recorded layout stays valid.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    Attribute(0, 2, offsetof(CanvasVertex, x));
    Attribute(1, 2, offsetof(CanvasVertex, u));
    Attribute(2, 4, offsetof(CanvasVertex, color));
    Attribute(3, 4, offsetof(CanvasVertex, dx));
    Attribute(4, 3, offsetof(CanvasVertex, radius));
    glBindVertexArray(0);
    glUseProgram(program);
    // A sampler's unit is stored in the program, so setting it once is enough; Flush binds the
    // texture to the same unit 0.
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  }

  // Textures handed out by Upload and Create are not tracked here; they last until Release.
  ~Canvas() override {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
  }

  // Quads still pending from before are dropped, not drawn, so Flush must come before the next
  // Begin. The size kept here also drives the shader's pixel mapping and the flip of the clip
  // rectangle.
  void Begin(int width, int height) override {
    width_ = width;
    height_ = height;
    pending_.clear();
    texture_ = 0;
    clip_.reset();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
  }

  void Fill(float x, float y, float w, float h, Color color) override {
    Quad(x, y, w, h, {}, color, color, {0, 0, 0, 0, kFlat});
  }

  void Panel(const Rounded& s) override {
    // Besides having nothing to show, a negative size would give std::clamp an upper bound below
    // its lower one, which is undefined.
    if (s.width <= 0 || s.height <= 0) return;
    // The quad reaches past the shape by the blur, so the soft edge has room.
    float m = std::max(s.blur, 1.0f);
    // A radius over half the shorter side would make opposite corners overlap: a 100 by 20 panel
    // asked for 30 gets 10, which gives round ends.
    float radius = std::clamp(s.radius, 0.0f, std::min(s.width, s.height) * 0.5f);
    // The quad grows by the margin but the half sizes stay the shape's own, so the shader measures
    // distance from the true edge. With width 100 and margin 1 the quad is 102 wide, its corners
    // lie 51 from the centre and the half width is 50.
    Quad(s.x - m, s.y - m, s.width + 2 * m, s.height + 2 * m, {}, s.top, s.bottom,
         {s.width * 0.5f, s.height * 0.5f, radius, s.blur, kRounded});
  }

  void Image(Texture texture, float x, float y, float w, float h, Color tint, Uv part) override {
    Use(texture);
    Quad(x, y, w, h, part, tint, tint, {0, 0, 0, 0, kTextured});
  }

  void Clip(std::optional<PixelViewport> r) override {
    bool same =
        r.has_value() == clip_.has_value() &&
        (!r || (r->x == clip_->x && r->y == clip_->y && r->width == clip_->width && r->height == clip_->height));
    // Widgets may set the same clip again without breaking the batch. A real change must flush
    // first, since the scissor applies to a whole draw call and would cut the quads already
    // pending.
    if (same) return;
    Flush();
    clip_ = r;
  }

  void Flush() override {
    if (pending_.empty()) return;
    // All the state the draw needs is set anew here, because other code may have used the context
    // since the last flush.
    glUseProgram(program_);
    glUniform2f(size_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    if (clip_) {
      glEnable(GL_SCISSOR_TEST);
      // The clip counts y from the top, GL from the bottom: in a target 600 high, a clip at y 10
      // with height 50 starts at 600 - 10 - 50 = 540.
      glScissor(clip_->x, height_ - clip_->y - clip_->height, clip_->width, clip_->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(CanvasVertex)), pending_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending_.size()));
    ++drawCalls_;
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    pending_.clear();
  }

  Texture Upload(const TextImage& image) override { return gl::UploadTexture(image); }

  Texture Create(int width, int height) override {
    TextImage empty;
    empty.width = width;
    empty.height = height;
    // The zeroes are uploaded because texture storage made without data has undefined contents.
    empty.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return gl::UploadTexture(empty);
  }

  void Update(Texture texture, int x, int y, const TextImage& image) override {
    if (!texture || image.width <= 0 || image.height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  }

  void Release(Texture texture) override {
    // Pending quads may still sample this texture, so they are drawn before it goes. Forgetting
    // the name matters too: GL can give it to a new texture, which Use would take for the current
    // one.
    if (texture == texture_) Flush(), texture_ = 0;
    GLuint t = texture;
    if (t) glDeleteTextures(1, &t);
  }

  int TakeDrawCalls() override { return std::exchange(drawCalls_, 0); }

 private:
  struct Shape {
    float halfW, halfH, radius, blur, mode;
  };

  void Attribute(GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offset));
  }

  // Shapes and flat fills keep whatever texture is bound: they do not sample it.
  void Use(Texture texture) {
    if (texture == texture_) return;
    // With no texture set yet, the pending quads are shapes that sample nothing, so they can join
    // the new texture's batch.
    if (texture_) Flush();
    texture_ = texture;
  }

  void Quad(float x, float y, float w, float h, Uv uv, Color top, Color bottom, Shape shape) {
    // cx and cy are 0 or 1 and pick the corner; the offset from the centre runs from -w/2 to w/2
    // and is interpolated across the quad for the rounded shader.
    auto corner = [&](float cx, float cy, float u, float v, Color c) {
      return CanvasVertex{x + cx * w,      y + cy * h,      u,           v,           c,
                          (cx - 0.5f) * w, (cy - 0.5f) * h, shape.halfW, shape.halfH, shape.radius,
                          shape.blur,      shape.mode};
    };
    CanvasVertex a = corner(0, 0, uv.u0, uv.v0, top), b = corner(1, 0, uv.u1, uv.v0, top);
    CanvasVertex d = corner(0, 1, uv.u0, uv.v1, bottom), e = corner(1, 1, uv.u1, uv.v1, bottom);
    // Two triangles that share the diagonal from top left to bottom right, six vertices in all,
    // since the draw uses no index buffer.
    for (const CanvasVertex& v : {a, b, e, a, e, d}) pending_.push_back(v);
  }

  GLuint program_, vao_ = 0, buffer_ = 0;
  GLint size_;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
  Texture texture_ = 0;
  std::optional<PixelViewport> clip_;
  std::vector<CanvasVertex> pending_;
};

}  // namespace

std::unique_ptr<GlCanvas> GlCanvas::Create() {
  GLuint program = gl::LinkProgram("canvas", kVertex, kFragment);
  if (!program) return nullptr;
  return std::make_unique<Canvas>(program);
}

}  // namespace render
