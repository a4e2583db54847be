// Draw lists into OpenGL 3.3 core: one instanced call per batch.
#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/render/gl_backend.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_sky.h"

namespace render {
namespace {

// Per vertex: position, normal, colour, tint, surface, face coordinates. Per instance: the
// world matrix's columns, a colour.
constexpr GLuint kPosition = 0, kNormal = 1, kVertexColor = 2, kModel = 3, kInstanceColor = 7, kTint = 8, kSurface = 9,
                 kFace = 10;
// The loops over five attributes count up from kModel and take the colour as the fifth.
static_assert(kModel + 4 == kInstanceColor, "the instance colour follows the world matrix's four columns");
// Sixteen floats of the world matrix, then four of the colour; UploadInstances writes this layout
// and PointInstances reads it.
constexpr int kInstanceFloats = 20;
constexpr int kTextKeepFrames = 60;

// Meshes and billboards share this vertex shader, so one vertex array serves both programs. A tint
// of 0 keeps the vertex colour and 1 multiplies it by the instance's, while alpha is multiplied
// either way. vCorner turns positions from -0.5 to 0.5 into texture coordinates with y flipped:
// the top left corner (-0.5, 0.5) becomes (0, 0), the image's first row.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float aTint;
layout(location = 9) in float aSurface;
layout(location = 10) in vec2 aFace;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec2 vCorner;
out vec3 vWorld;
out vec2 vFace;
flat out int vSurface;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vWorld = world.xyz;
  // The cofactors: the inverse transpose up to its determinant, whose sign keeps mirrored
  // objects' normals outward.
  mat3 m = mat3(model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = sign(dot(m[0], cofactors[0])) * (cofactors * aNormal);
  vColor = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aTint), aColor.a * iColor.a);
  vCorner = vec2(aPosition.x + 0.5, 0.5 - aPosition.y);
  vFace = aFace;
  vSurface = int(aSurface + 0.5);
}
)";

// Soft light for round shapes (a wrapped diffuse term, a sky-to-ground ambient and a rim),
// and the stage's surface patterns, drawn from world coordinates so that merged pieces join.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vCorner;
in vec3 vWorld;
in vec2 vFace;
flat in int vSurface;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
// A dark line of about a pixel where a coordinate crosses a whole number of `period`s.
float seam(float x, float period) {
  float d = abs(fract(x / period + 0.5) - 0.5) * period;
  return smoothstep(0.0, max(fwidth(x) * 1.5, 0.004), d);
}

// A surface's brightness at a point of its plane.
float pattern(int kind, vec2 uv) {
  if (kind == 1) {  // planks along x, joints staggered board by board
    float board = floor(uv.y / 0.25);
    float shift = hash(vec2(board, 3.0)) * 2.0;
    float plank = floor((uv.x + shift) / 2.0);
    float grain = noise(vec2(uv.x * 1.5, uv.y * 40.0)) * 0.12;
    float tone = 0.86 + hash(vec2(board, plank)) * 0.2 - grain;
    return tone * mix(0.55, 1.0, seam(uv.y, 0.25) * seam(uv.x + shift, 2.0));
  }
  if (kind == 2) {  // square tiles with grout
    vec2 cell = floor(uv / 0.5);
    float tone = 0.9 + hash(cell) * 0.14;
    return tone * mix(0.7, 1.0, seam(uv.x, 0.5) * seam(uv.y, 0.5));
  }
  if (kind == 3) {  // concrete: speckles and panel joints
    float speck = noise(uv * 9.0) * 0.12 + noise(uv * 37.0) * 0.08;
    return (0.92 + speck - 0.06) * mix(0.75, 1.0, seam(uv.x, 1.5) * seam(uv.y, 1.5));
  }
  if (kind == 4) {  // bricks in running bond
    float row = floor(uv.y / 0.25);
    float x = uv.x + mod(row, 2.0) * 0.25;
    float tone = 0.85 + hash(vec2(floor(x / 0.5), row)) * 0.2;
    return tone * mix(0.62, 1.0, seam(uv.y, 0.25) * seam(x, 0.5));
  }
  return 1.0;
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  if (vSurface != 0) {
    vec3 a = abs(n);
    vec2 uv = a.y > 0.5 ? vWorld.xz : (a.z >= a.x ? vWorld.xy : vWorld.zy);
    base *= pattern(vSurface, uv);
  }
  // Box faces: a dark rim of about a pixel, so edges read. (Round shapes have no face
  // coordinates: the whole primitive skips this.)
  if (vFace != vec2(0.5)) {
    vec2 rim = min(vFace, 1.0 - vFace) / max(fwidth(vFace), vec2(1e-5));
    base *= mix(0.6, 1.0, smoothstep(0.5, 2.0, min(rim.x, rim.y)));
  }
  float lit = max((dot(n, -uLightDirection) + 0.25) / 1.25, 0.0);
  vec3 ambient = uAmbient * mix(0.7, 1.15, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uEye - vWorld);
  float facing = 1.0 - max(dot(n, toEye), 0.0);
  float rimLight = facing * facing * facing * 0.22;
  fragColor = vec4(base * (ambient + uLightColor * lit) + rimLight * uLightColor, vColor.a);
}
)";

// Billboards: a flat square, a disc, or a texture (text), unlit.
const char* kQuadFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 1) {
    float d = length(vCorner - vec2(0.5));
    if (d > 0.5) discard;
    c.a *= 1.0 - smoothstep(0.3, 0.5, d);  // soft rims, so sprays blend into clouds
  }
  if (uMode == 2) c *= texture(uTexture, vCorner);
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// The GPU copy of one mesh; `version` is the table's version at the last upload, and a different
// one makes GpuMeshFor upload again.
struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei count = 0;
  uint64_t version = 0;
};

// A cached text image. The texture may be 0 when the upload gave none; the entry still stays, so
// the text is not rendered again on each draw.
struct TextTexture {
  GLuint texture = 0;
  uint64_t lastUsed = 0;
};

// Draw puts the instances of the whole list into one buffer, then makes one instanced call per run
// of items with the same batch number, pointing the attributes at that run's slice. Mesh and text
// textures are made on first use and kept between calls: meshes until Sweep finds them gone from
// the table, texts until EndFrame finds them unused. program_ mirrors the program bound in GL, so
// that DrawBatch can skip needless switches.
class InstancedRenderer final : public GlRenderer {
 public:
  InstancedRenderer(GLuint mesh, GLuint quad) : meshProgram_(mesh), quadProgram_(quad) {
    glGenBuffers(1, &instances_);
    meshViewProjection_ = glGetUniformLocation(mesh, "uViewProjection");
    lightDirection_ = glGetUniformLocation(mesh, "uLightDirection");
    lightColor_ = glGetUniformLocation(mesh, "uLightColor");
    ambient_ = glGetUniformLocation(mesh, "uAmbient");
    eye_ = glGetUniformLocation(mesh, "uEye");
    quadViewProjection_ = glGetUniformLocation(quad, "uViewProjection");
    quadMode_ = glGetUniformLocation(quad, "uMode");
    glUseProgram(quad);
    glUniform1i(glGetUniformLocation(quad, "uTexture"), 0);
  }

  ~InstancedRenderer() override {
    for (auto& [id, m] : meshes_) Free(m);
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
    glDeleteBuffers(1, &instances_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(quadProgram_);
  }

  // The source is borrowed, not owned: it must stay alive for as long as Draw may ask it for text.
  void SetTextSource(TextSource* source) override { text_ = source; }

  SubmitStats Draw(const DrawList& list, const MeshTable& table, PixelViewport where) override {
    SubmitStats stats;
    glViewport(where.x, where.y, where.width, where.height);
    // glClear ignores the viewport but obeys the scissor, so without this the clears would wipe
    // the rest of the framebuffer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(where.x, where.y, where.width, where.height);
    if (list.view.background) {
      const Color& c = *list.view.background;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (list.view.sky) {
      sky_.Draw(list.view, *list.view.sky);
      ++stats.drawCalls;
      program_ = 0;
    }
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later item wins, so coplanar items show in list order.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // mirrored scales turn faces round; the depth test sorts it out
    // The instances go up before the first batch, as the batches only point into this buffer.
    UploadInstances(list);
    Mat4 viewProjection = list.view.ProjectionMatrix() * list.view.ViewMatrix();
    SetUniforms(list, viewProjection);

    // Only neighbours are merged, so the list's order is kept: batch numbers 3, 3, 7, 3 give the
    // ranges 0 to 2, 2 to 3 and 3 to 4, hence three calls.
    for (size_t first = 0; first < list.items.size();) {
      size_t end = first + 1;
      while (end < list.items.size() && list.items[end].batch == list.items[first].batch) ++end;
      // A batch that draws nothing, for want of a mesh or a text image, is not counted.
      if (DrawBatch(list, table, first, end, stats)) {
        ++stats.drawCalls;
        stats.instances += static_cast<int>(end - first);
      }
      first = end;
    }
    stats.uploads += uploads_;
    uploads_ = 0;
    // The depth mask also governs glClear: left off by a transparent last batch, it would keep the
    // next depth clear from doing anything.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    Sweep(table);
    return stats;
  }

  void EndFrame() override {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
      // A text last drawn in frame 100 survives 60 frames without use and is freed when the
      // counter reaches 161, as 161 - 100 is the first difference above 60. The count is in
      // EndFrame calls, so several draws in one frame age nothing.
      if (frame_ - it->second.lastUsed > kTextKeepFrames) {
        glDeleteTextures(1, &it->second.texture);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  static void Free(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    m = {};
  }

  void UploadInstances(const DrawList& list) {
    // Item i starts at float i * 20 whatever its batch, which is what PointInstances relies on.
    // The loop below fills exactly this room, so the matrix must have 16 elements.
    scratch_.resize(list.items.size() * kInstanceFloats);
    float* out = scratch_.data();
    for (const DrawItem& item : list.items) {
      for (float v : item.world.m) *out++ = v;
      *out++ = item.color.r, *out++ = item.color.g, *out++ = item.color.b, *out++ = item.color.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
  }

  // Uniforms belong to a program, so the camera goes to both; the light goes to the mesh program
  // alone, since billboards are unlit. It ends with the mesh program bound and program_ saying so,
  // whatever was bound before Draw, and DrawBatch depends on that match.
  void SetUniforms(const DrawList& list, const Mat4& viewProjection) {
    glUseProgram(quadProgram_);
    // GL_FALSE means no transposing: the elements must lie column by column.
    glUniformMatrix4fv(quadViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(meshViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    const Lighting& l = list.light;
    Vec3 d = l.direction.Normalized();
    glUniform3f(lightDirection_, d.x, d.y, d.z);
    glUniform3f(lightColor_, l.color.r, l.color.g, l.color.b);
    glUniform3f(ambient_, l.ambient.r, l.ambient.g, l.ambient.b);
    const Vec3 eye = list.view.position;
    glUniform3f(eye_, eye.x, eye.y, eye.z);
    program_ = meshProgram_;
  }

  // Gives the mesh's GPU copy, made or refreshed when the table's version differs, or null when
  // the mesh is missing or has no indices. The pointer stays valid while other meshes are added,
  // because unordered_map does not move its elements; erasing the entry ends it.
  const GpuMesh* GpuMeshFor(const MeshTable& table, MeshId id) {
    const Mesh* mesh = table.Get(id);
    if (!mesh || mesh->indices.empty()) return nullptr;
    GpuMesh& gpu = meshes_[id];
    uint64_t version = table.Version(id);
    // The version alone is not enough: a new entry starts at version 0, so the vertex array must
    // exist too.
    if (gpu.vao && gpu.version == version) return &gpu;
    if (!gpu.vao) {
      glGenVertexArrays(1, &gpu.vao);
      glGenBuffers(1, &gpu.vertices);
      glGenBuffers(1, &gpu.indices);
    }
    // The vertex array has to be bound first, because it records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint at, GLint size, size_t offset) {
      glEnableVertexAttribArray(at);
      glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(kPosition, 3, offsetof(Vertex, position));
    attribute(kNormal, 3, offsetof(Vertex, normal));
    attribute(kVertexColor, 4, offsetof(Vertex, color));
    attribute(kTint, 1, offsetof(Vertex, tint));
    attribute(kSurface, 1, offsetof(Vertex, surface));
    // Two floats are read from faceU on, so the other face coordinate must come right after it in
    // Vertex.
    attribute(kFace, 2, offsetof(Vertex, faceU));
    // Locations 3 to 7 advance once per instance instead of once per vertex. Their pointers are
    // left to PointInstances, which must run before each draw.
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(kModel + i);
      glVertexAttribDivisor(kModel + i, 1);
    }
    gpu.count = static_cast<GLsizei>(mesh->indices.size());
    gpu.version = version;
    ++uploads_;
    return &gpu;
  }

  // Points the instance attributes at a batch's slice of the instance buffer.
  void PointInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The draw call used here has no parameter for a first instance, so the pointers move instead.
    // With first = 3 the slice starts at byte 3 * 20 * 4 = 240 and its colour at 240 + 64 = 304.
    // The pointers are stored in the bound vertex array, so the mesh's own must be bound before
    // this runs.
    size_t base = first * kInstanceFloats * sizeof(float);
    for (GLuint i = 0; i < 5; ++i)
      glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                            reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
  }

  GLuint TextTextureFor(const DrawItem& item) {
    if (!text_) return 0;
    // The size comes first and a space ends it, so no two pairs of size and text share a key, even
    // when the text begins with digits.
    std::string key = std::to_string(item.pixelSize) + ' ' + item.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
      it = texts_.emplace(key, TextTexture{gl::UploadTexture(text_->Render(item.text, item.pixelSize)), frame_}).first;
      ++uploads_;
    }
    // Marked on each use, found or new, so that EndFrame keeps texts that are still drawn.
    it->second.lastUsed = frame_;
    return it->second.texture;
  }

  bool DrawBatch(const DrawList& list, const MeshTable& table, size_t first, size_t end, SubmitStats&) {
    // The first item speaks for the whole batch: kind, mesh, text, roundness and transparency are
    // read from it alone. Only the matrix and the colour vary between instances, so items that
    // differ in anything else need different batch numbers.
    const DrawItem& head = list.items[first];
    bool quad = head.kind == DrawItem::Kind::Billboard;
    // The texture is fetched before any binding below, since making a new one binds it to the
    // active unit.
    GLuint texture = quad && !head.text.empty() ? TextTextureFor(head) : 0;
    if (quad && !head.text.empty() && !texture) return false;
    const GpuMesh* mesh = GpuMeshFor(table, head.mesh);
    if (!mesh) return false;
    GLuint program = quad ? quadProgram_ : meshProgram_;
    if (program != program_) glUseProgram(program_ = program);
    if (quad) {
      // Text wins over roundness: 2 samples the texture, 1 cuts a disc, 0 fills the square.
      glUniform1i(quadMode_, texture ? 2 : head.round ? 1 : 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (head.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent items are still tested against depth but do not write it, so they cannot hide
      // what is drawn after them.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    glBindVertexArray(mesh->vao);
    PointInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
    return true;
  }

  // Frees the GPU copies of meshes the table no longer has (a static batch made anew).
  void Sweep(const MeshTable& table) {
    // The walk through all copies is made only when there are more of them than the table counts,
    // which keeps the usual draw cheap.
    if (meshes_.size() <= table.Count()) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (!table.Get(it->first)) {
        Free(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  gl::SkyPass sky_;
  GLuint meshProgram_, quadProgram_, program_ = 0;
  GLint meshViewProjection_, lightDirection_, lightColor_, ambient_, eye_, quadViewProjection_, quadMode_;
  GLuint instances_ = 0;
  std::vector<float> scratch_;
  std::unordered_map<MeshId, GpuMesh> meshes_;
  std::unordered_map<std::string, TextTexture> texts_;
  // Not owned; while it is null, TextTextureFor returns 0 and text billboards are skipped.
  TextSource* text_ = nullptr;
  uint64_t frame_ = 0;
  int uploads_ = 0;
};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  GLuint mesh = gl::LinkProgram("mesh", kMeshVertex, kMeshFragment);
  GLuint quad = gl::LinkProgram("billboard", kMeshVertex, kQuadFragment);
  // Either program may have failed alone, so the one that linked is deleted before giving up.
  if (!mesh || !quad) {
    if (mesh) glDeleteProgram(mesh);
    if (quad) glDeleteProgram(quad);
    return nullptr;
  }
  return std::make_unique<InstancedRenderer>(mesh, quad);
}

void GlClear(Color color, std::optional<PixelViewport> inside) {
  if (inside) {
    // The scissor confines the clear to the rectangle, given with a lower-left origin. Depth is
    // cleared along with the colour, and the scissor test is off afterwards in either case.
    glEnable(GL_SCISSOR_TEST);
    glScissor(inside->x, inside->y, inside->width, inside->height);
  }
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace render
