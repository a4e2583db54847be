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

// Per vertex: position, normal, colour. Per instance: the world matrix's columns, a colour.
constexpr GLuint kPosition = 0, kNormal = 1, kVertexColor = 2, kModel = 3, kInstanceColor = 7;
constexpr int kInstanceFloats = 20;
constexpr int kTextKeepFrames = 60;

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec2 vCorner;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
  // The cofactors: the inverse transpose up to its determinant, whose sign keeps mirrored
  // objects' normals outward.
  mat3 m = mat3(model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = sign(dot(m[0], cofactors[0])) * (cofactors * aNormal);
  vColor = aColor * iColor;
  vCorner = vec2(aPosition.x + 0.5, 0.5 - aPosition.y);
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vCorner;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  float lit = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  fragColor = vec4(vColor.rgb * (uAmbient + uLightColor * lit), vColor.a);
}
)";

// Billboards: a flat square, a disc, or a texture (text), unlit.
const char* kQuadFragment = R"(#version 330 core
in vec3 vNormal;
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

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei count = 0;
  uint64_t version = 0;
};

struct TextTexture {
  GLuint texture = 0;
  uint64_t lastUsed = 0;
};

class InstancedRenderer final : public GlRenderer {
 public:
  InstancedRenderer(GLuint mesh, GLuint quad) : meshProgram_(mesh), quadProgram_(quad) {
    glGenBuffers(1, &instances_);
    meshViewProjection_ = glGetUniformLocation(mesh, "uViewProjection");
    lightDirection_ = glGetUniformLocation(mesh, "uLightDirection");
    lightColor_ = glGetUniformLocation(mesh, "uLightColor");
    ambient_ = glGetUniformLocation(mesh, "uAmbient");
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

  void SetTextSource(TextSource* source) override { text_ = source; }

  SubmitStats Draw(const DrawList& list, const MeshTable& table, PixelViewport where) override {
    SubmitStats stats;
    glViewport(where.x, where.y, where.width, where.height);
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
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // mirrored scales turn faces round; the depth test sorts it out
    UploadInstances(list);
    Mat4 viewProjection = list.view.ProjectionMatrix() * list.view.ViewMatrix();
    SetUniforms(list, viewProjection);

    for (size_t first = 0; first < list.items.size();) {
      size_t end = first + 1;
      while (end < list.items.size() && list.items[end].batch == list.items[first].batch) ++end;
      if (DrawBatch(list, table, first, end, stats)) {
        ++stats.drawCalls;
        stats.instances += static_cast<int>(end - first);
      }
      first = end;
    }
    stats.uploads += uploads_;
    uploads_ = 0;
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

  void SetUniforms(const DrawList& list, const Mat4& viewProjection) {
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(quadViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(meshViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    const Lighting& l = list.light;
    Vec3 d = l.direction.Normalized();
    glUniform3f(lightDirection_, d.x, d.y, d.z);
    glUniform3f(lightColor_, l.color.r, l.color.g, l.color.b);
    glUniform3f(ambient_, l.ambient.r, l.ambient.g, l.ambient.b);
    program_ = meshProgram_;
  }

  const GpuMesh* GpuMeshFor(const MeshTable& table, MeshId id) {
    const Mesh* mesh = table.Get(id);
    if (!mesh || mesh->indices.empty()) return nullptr;
    GpuMesh& gpu = meshes_[id];
    uint64_t version = table.Version(id);
    if (gpu.vao && gpu.version == version) return &gpu;
    if (!gpu.vao) {
      glGenVertexArrays(1, &gpu.vao);
      glGenBuffers(1, &gpu.vertices);
      glGenBuffers(1, &gpu.indices);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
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
    size_t base = first * kInstanceFloats * sizeof(float);
    for (GLuint i = 0; i < 5; ++i)
      glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                            reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
  }

  GLuint TextTextureFor(const DrawItem& item) {
    if (!text_) return 0;
    std::string key = std::to_string(item.pixelSize) + ' ' + item.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
      it = texts_.emplace(key, TextTexture{gl::UploadTexture(text_->Render(item.text, item.pixelSize)), frame_}).first;
      ++uploads_;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
  }

  bool DrawBatch(const DrawList& list, const MeshTable& table, size_t first, size_t end, SubmitStats&) {
    const DrawItem& head = list.items[first];
    bool quad = head.kind == DrawItem::Kind::Billboard;
    GLuint texture = quad && !head.text.empty() ? TextTextureFor(head) : 0;
    if (quad && !head.text.empty() && !texture) return false;
    const GpuMesh* mesh = GpuMeshFor(table, head.mesh);
    if (!mesh) return false;
    GLuint program = quad ? quadProgram_ : meshProgram_;
    if (program != program_) glUseProgram(program_ = program);
    if (quad) {
      glUniform1i(quadMode_, texture ? 2 : head.round ? 1 : 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (head.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
  GLint meshViewProjection_, lightDirection_, lightColor_, ambient_, quadViewProjection_, quadMode_;
  GLuint instances_ = 0;
  std::vector<float> scratch_;
  std::unordered_map<MeshId, GpuMesh> meshes_;
  std::unordered_map<std::string, TextTexture> texts_;
  TextSource* text_ = nullptr;
  uint64_t frame_ = 0;
  int uploads_ = 0;
};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  GLuint mesh = gl::LinkProgram("mesh", kMeshVertex, kMeshFragment);
  GLuint quad = gl::LinkProgram("billboard", kMeshVertex, kQuadFragment);
  if (!mesh || !quad) {
    if (mesh) glDeleteProgram(mesh);
    if (quad) glDeleteProgram(quad);
    return nullptr;
  }
  return std::make_unique<InstancedRenderer>(mesh, quad);
}

void GlClear(Color color, std::optional<PixelViewport> inside) {
  if (inside) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(inside->x, inside->y, inside->width, inside->height);
  }
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace render
