/*
 * Paints a vertical gradient of three colours behind the scene. The constructor links the shader
 * and looks up its uniforms; Draw then hands them the material's colours and the height that
 * HorizonHeight finds for the view. The vertex array object holds no buffers, but the core profile
 * refuses to draw without one bound. Construction, drawing and destruction all need the GL context
 * current.
 */
#include "platform/render/gl_sky.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl_program.h"

namespace render::gl {
namespace {

// Two triangles over the whole viewport, from the vertex number alone.
const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID >> 1) * 2 - 1));
  vHeight = corner.y;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The 0.05 floor keeps the division finite when the horizon sits on an edge. With uHorizonY 0.2, a
// vHeight of 0.6 gives 0.4 / 0.8, halfway from uHorizon to uTop.
const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uHorizonY;
out vec4 fragColor;
void main() {
  vec3 c = vHeight >= uHorizonY ? mix(uHorizon, uTop, clamp((vHeight - uHorizonY) / max(1.0 - uHorizonY, 0.05), 0.0, 1.0))
                                : mix(uHorizon, uBottom, clamp((uHorizonY - vHeight) / max(1.0 + uHorizonY, 0.05), 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

float HorizonHeight(const View& view) {
  Vec3 forward = view.rotation * Vec3::Forward();
  Vec3 level{forward.x, 0, forward.z};
  // No heading is left to follow, so the horizon goes to an edge: looking up gives -1, and the
  // whole viewport takes the upper gradient.
  if (level.Length() < 1e-4f) return forward.y > 0 ? -1.0f : 1.0f;  // straight up or down
  Vec3 far = view.position + level.Normalized() * (view.farClip * 0.5f);
  Mat4 toClip = view.ProjectionMatrix() * view.ViewMatrix();
  float x = far.x, y = far.y, z = far.z;
  float clipY = toClip.At(1, 0) * x + toClip.At(1, 1) * y + toClip.At(1, 2) * z + toClip.At(1, 3);
  float clipW = toClip.At(3, 0) * x + toClip.At(3, 1) * y + toClip.At(3, 2) * z + toClip.At(3, 3);
  if (clipW <= 0) return 0;
  return std::clamp(clipY / clipW, -1.0f, 1.0f);
}

SkyPass::SkyPass() {
  program_ = LinkProgram("sky", kSkyVertex, kSkyFragment);
  if (!program_) return;
  glGenVertexArrays(1, &vao_);
  top_ = glGetUniformLocation(program_, "uTop");
  horizon_ = glGetUniformLocation(program_, "uHorizon");
  bottom_ = glGetUniformLocation(program_, "uBottom");
  horizonY_ = glGetUniformLocation(program_, "uHorizonY");
}

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void SkyPass::Draw(const View& view, const SkyMaterial& sky) {
  if (!program_) return;
  glUseProgram(program_);
  glUniform3f(top_, sky.top.r, sky.top.g, sky.top.b);
  glUniform3f(horizon_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
  glUniform3f(bottom_, sky.bottom.r, sky.bottom.g, sky.bottom.b);
  glUniform1f(horizonY_, HorizonHeight(view));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  // glClear obeys the depth mask too, so leaving it off would stop a later depth clear.
  glDepthMask(GL_TRUE);
}

}  // namespace render::gl
