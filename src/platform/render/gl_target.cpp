// The offscreen frame: drawn into, then shown in the window or read back (screenshots).
#include <epoxy/gl.h>

#include <cstring>

#include "platform/render/gl_backend.h"

namespace render {
namespace {

// Renderbuffers back the frame, so it can be blitted or read but not sampled as a texture.
class Target final : public GlTarget {
 public:
  ~Target() override { Free(); }

  // Storage is made on the first call and again when the size changes. An incomplete frame keeps
  // its name, so later calls at the same size return false without a new attempt or another
  // warning.
  bool Bind(int width, int height) override {
    if (width != width_ || height != height_ || !framebuffer_) Make(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return complete_;
  }

  void Show() override {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the frame's size, so pixels are copied one to one and nothing is
    // stretched.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  std::vector<uint8_t> Read(int& width, int& height) override {
    width = width_;
    height = height_;
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Before the first Bind the size is 0 x 0: the result is empty and GL is not touched.
    if (rows.empty()) return rows;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows must come without padding, since `stride` counts 4 bytes a pixel and no more.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(rows.size());
    // Output row 0 is the top: at height 3, rows 0, 1, 2 are copied from 2, 1, 0.
    for (int y = 0; y < height_; ++y)
      std::memcpy(&flipped[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(height_ - 1 - y) * stride],
                  stride);
    return flipped;
  }

 private:
  void Make(int width, int height) {
    Free();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_) engine::LogWarning("render: the offscreen frame of ", width, " x ", height, " is incomplete");
  }

  // Zeroing the names keeps a second call from deleting them again, so both Make and the
  // destructor can call this at any point.
  void Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
  }

  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool complete_ = false;
};

}  // namespace

std::unique_ptr<GlTarget> GlTarget::Create() { return std::make_unique<Target>(); }

}  // namespace render
