#pragma once
// Shader programs and a texture upload shared by the GL back end's parts (GL names as plain
// unsigned numbers, so that this header needs no GL header).
#include "platform/render.h"

namespace render::gl {

// Compiles and links a program; 0 (logged) on failure. Attribute locations are set in the
// sources with layout qualifiers.
unsigned LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// An RGBA texture from an image, linear filtering, clamped edges; 0 for an empty image.
unsigned UploadTexture(const TextImage& image);

}  // namespace render::gl
