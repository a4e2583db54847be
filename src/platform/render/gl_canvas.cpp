// Flat rectangles and images for the widgets, batched until the texture or clip changes.
#include <epoxy/gl.h>

#include <vector>

#include "platform/render/gl_backend.h"
#include "platform/render/gl_program.h"

namespace render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vCorner;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPixel.x / uSize.x * 2.0 - 1.0, 1.0 - aPixel.y / uSize.y * 2.0, 0.0, 1.0);
  vCorner = aCorner;
  vColor = aColor;
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = uTextured == 1 ? vColor * texture(uTexture, vCorner) : vColor;
}
)";

struct CanvasVertex {
  float x, y, u, v;
  Color color;
};

class Canvas final : public GlCanvas {
 public:
  explicit Canvas(GLuint program) : program_(program) {
    size_ = glGetUniformLocation(program, "uSize");
    textured_ = glGetUniformLocation(program, "uTextured");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  }

  ~Canvas() override {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
  }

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
    Use(0);
    Rect(x, y, w, h, color);
  }

  void Image(Texture texture, float x, float y, float w, float h, Color tint) override {
    Use(texture);
    Rect(x, y, w, h, tint);
  }

  void Clip(std::optional<PixelViewport> r) override {
    bool same = r.has_value() == clip_.has_value() &&
                (!r || (r->x == clip_->x && r->y == clip_->y && r->width == clip_->width && r->height == clip_->height));
    if (same) return;
    Flush();
    clip_ = r;
  }

  void Flush() override {
    if (pending_.empty()) return;
    glUseProgram(program_);
    glUniform2f(size_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(textured_, texture_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    if (clip_) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(clip_->x, height_ - clip_->y - clip_->height, clip_->width, clip_->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(CanvasVertex)), pending_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending_.size()));
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    pending_.clear();
  }

  Texture Upload(const TextImage& image) override { return gl::UploadTexture(image); }

  void Release(Texture texture) override {
    if (texture == texture_) Flush();
    GLuint t = texture;
    if (t) glDeleteTextures(1, &t);
  }

 private:
  void Use(Texture texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
  }

  void Rect(float x, float y, float w, float h, Color c) {
    CanvasVertex a{x, y, 0, 0, c}, b{x + w, y, 1, 0, c}, d{x, y + h, 0, 1, c}, e{x + w, y + h, 1, 1, c};
    for (const CanvasVertex& v : {a, b, e, a, e, d}) pending_.push_back(v);
  }

  GLuint program_, vao_ = 0, buffer_ = 0;
  GLint size_, textured_;
  int width_ = 1, height_ = 1;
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
