/*
 * Builds shader programs and RGBA textures for the back end's other parts and reports failure as
 * 0. LinkProgram compiles both stages through Compile, links them and cleans up whatever a failed
 * step left; both steps share one status check that logs GL's message. The caller owns the program
 * or texture it gets.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <string>

namespace render::gl {
namespace {

// The object's status flag; when it is not set, its info log is logged with `what`.
template <class GetStatus, class GetLog>
bool Succeeded(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const std::string& what) {
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return true;
  // A longer log is cut to fit; GL ends what it writes with a zero.
  char log[1024] = {};
  getLog(object, sizeof log, nullptr, log);
  engine::LogError("render: ", what, ": ", log);
  return false;
}

GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  std::string what =
      std::string("the ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader does not compile";
  if (Succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, what)) return shader;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    if (!Succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                   std::string("the ") + name + " program does not link")) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader still attached to a program is only marked for deletion and goes with the program, so
  // this holds after success and failure alike.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

GLuint UploadTexture(const TextImage& image) {
  // GL reads width * height * 4 bytes without knowing the vector's size, so a short one is
  // refused: 3 by 2 pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's default minifying filter expects mipmaps; with only level 0 here, the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace render::gl
