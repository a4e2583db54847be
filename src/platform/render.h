#pragma once
// The 3D view: render components on scene objects are turned, with a view (a camera's pose
// and lens), into a list of draw items as plain data; only a back end that owns a GL context
// (the window's) turns that list into pixels.
//
//   auto& box = world.CreateObject("Crate").AddComponent<render::MeshRenderer>();
//   box.SetBox({1, 1, 1});
//   box.SetColor({0.8f, 0.2f, 0.2f, 1});
//   render::BatchStatic(*levelRoot);                 // a built level: its boxes in a few buffers
//   render::RendererOf(world).mainView = [&] { return ViewOf(camera); };
//   render::DrawList list = render::BuildDrawList(world, view);   // what the frame draws
//
// Coordinates are the engine's: y up, a view looks along its rotated +z with its rotated +y
// up. The reference screen is 1280 x 720 with its centre at the origin (as the widgets lay it
// out); the window letterboxes it.
//
// Static batching: BatchStatic merges the meshes of every mesh renderer under a root (a built
// level: many boxes) into one mesh per colour and layer, in world space. Those renderers then
// give no items of their own. The batch is made again, before the next draw list, when a
// renderer below it is added, removed, switched on or off, or changes shape, colour, layer or
// visibility; moving a batched object needs StaticBatch::MarkChanged().
//
// Interpolation: an object with PoseInterpolation (a physics body) is drawn between its pose
// at the last physics step and the one before, by how far the frame has gone into the next
// step, so motion is smooth when frames and the 0.02 s steps do not line up.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace render {

using Color = widgets::Color;
using engine::Quat;
using engine::Vec3;

// A bit per layer, as the physics layers (bit i for layer i).
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// The lobby's models live on this layer: the main view leaves it out, interface views show it.
constexpr int kInterfaceModelLayer = 5;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// ---- geometry ----------------------------------------------------------------------------

// A 4 x 4 matrix, column-major (the order GL reads).
struct Mat4 {
  std::array<float, 16> m{};
  float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
  float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

  static Mat4 Identity();
  static Mat4 Translation(Vec3 t);
  static Mat4 Scale(Vec3 s);
  static Mat4 Rotation(Quat q);
  // Translation * Rotation * Scale: the matrix of a transform.
  static Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale);
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;  // no translation
  Vec3 Origin() const { return {m[12], m[13], m[14]}; }
};

// An axis-aligned box; empty until a point is added.
struct Bounds {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};
  bool Empty() const { return min.x > max.x; }
  void Add(Vec3 p);
  void Add(const Bounds& b);
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  // The box around this one carried through a matrix.
  Bounds Transformed(const Mat4& matrix) const;
};

// A surface's pattern, drawn by the shader from world coordinates so that merged pieces
// join without seams: wood planks, floor tiles, concrete, bricks.
enum class Surface { Plain = 0, Planks = 1, Tiles = 2, Concrete = 3, Bricks = 4 };

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;     // multiplied by the renderer's colour as far as `tint` says
  float tint = 1;  // 1: takes the renderer's colour; 0: keeps its own (eyes, mouths)
  float surface = static_cast<float>(Surface::Plain);
  // Where on its box face the vertex lies (0 to 1 across it): the shader darkens the face's
  // edges. (0.5, 0.5) everywhere: no edges (round shapes).
  float faceU = 0.5f, faceV = 0.5f;
};

// Triangles: three indices each.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Bounds bounds;
  // Adds another mesh carried through a matrix (normals through its inverse transpose).
  void Append(const Mesh& other, const Mat4& matrix);
  void ComputeBounds();
};

// The shapes, sized as the physics colliders are: centred on the origin, a capsule along y
// with its caps included in the height.
Mesh BoxMesh(Vec3 size, Surface surface = Surface::Plain);
Mesh SphereMesh(float radius);
Mesh CapsuleMesh(float radius, float height);
// A unit square in the xy plane facing -z, for camera-facing quads.
Mesh QuadMesh();

using MeshId = uint32_t;
constexpr MeshId kNoMesh = 0;

// The meshes of a world by id: the shapes are made once and shared.
class MeshTable {
 public:
  MeshId Box();                                // a unit cube; renderers scale it to their size
  MeshId Sphere();                             // radius 0.5; renderers scale it
  MeshId Capsule(float radius, float height);  // one per distinct size
  MeshId Quad();
  // A mesh shared by every renderer that names it: made once from `make`.
  MeshId Named(const std::string& key, const std::function<Mesh()>& make);
  MeshId Add(Mesh mesh);
  // Replaces a mesh in place; its version goes up, so back ends upload it again.
  void Replace(MeshId id, Mesh mesh);
  void Remove(MeshId id);
  const Mesh* Get(MeshId id) const;
  uint64_t Version(MeshId id) const;
  size_t Count() const { return meshes_.size(); }

 private:
  struct Entry {
    Mesh mesh;
    uint64_t version = 0;
  };
  MeshId Shape(const std::string& key, const std::function<Mesh()>& make);
  std::unordered_map<MeshId, Entry> meshes_;
  std::unordered_map<std::string, MeshId> shapes_;
  MeshId next_ = 1;
  uint64_t versions_ = 0;
};

// ---- views and light ---------------------------------------------------------------------

// A sky: the colours from the top of the view down to its horizon and below it, drawn
// behind everything as a vertical gradient of the viewport.
struct SkyMaterial {
  Color top{0.3f, 0.5f, 0.85f, 1};
  Color horizon{0.7f, 0.82f, 0.95f, 1};
  Color bottom{0.55f, 0.6f, 0.65f, 1};
  friend bool operator==(const SkyMaterial&, const SkyMaterial&) = default;
};

// What a camera gives the renderer. The viewport is a rectangle of the reference screen (the
// whole screen for the main view, an interface rectangle for a model view); its aspect is the
// view's aspect.
struct View {
  Vec3 position;
  Quat rotation;
  float verticalFov = 60;  // degrees from the bottom to the top of the viewport
  float nearClip = 0.3f;
  float farClip = 1000;
  widgets::Rect viewport{-widgets::kReferenceWidth * 0.5f, -widgets::kReferenceHeight * 0.5f,
                         static_cast<float>(widgets::kReferenceWidth), static_cast<float>(widgets::kReferenceHeight)};
  LayerMask layers = kAllLayers & ~LayerBit(kInterfaceModelLayer);
  std::optional<Color> background;  // cleared to first when set
  std::optional<SkyMaterial> sky;   // drawn over the background, behind everything

  float Aspect() const { return viewport.height > 0 ? viewport.width / viewport.height : 1; }
  Mat4 ViewMatrix() const;        // world to view space
  Mat4 ProjectionMatrix() const;  // view space to GL clip space
};

// One directional light and an ambient term.
struct Lighting {
  Vec3 direction = Vec3{0.35f, -0.8f, 0.5f}.Normalized();  // the way the light travels
  Color color{0.75f, 0.75f, 0.72f, 1};
  Color ambient{0.35f, 0.36f, 0.40f, 1};
};

// ---- components --------------------------------------------------------------------------

class StaticBatch;

// A mesh drawn at its object's pose: a shape (sized in the object's local units, as the
// colliders are) or given vertices.
class MeshRenderer : public engine::Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Custom, Shared };
  static constexpr int kObjectLayer = -1;

  void SetBox(Vec3 size);
  void SetSphere(float radius);
  void SetCapsule(float radius, float height);
  void SetMesh(Mesh mesh);
  // A mesh shared with every renderer giving the same key (one draw call for all of them),
  // scaled by `scale`: the character pieces.
  void SetSharedMesh(std::string key, std::shared_ptr<const Mesh> mesh, Vec3 scale = Vec3::One());
  Shape GetShape() const { return shape_; }
  Vec3 Size() const { return size_; }  // box size; (2r, height, 2r) for a capsule; (2r) for a sphere

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  // The render layer; kObjectLayer (the default) follows the object's layer.
  int Layer() const;
  void SetLayer(int layer);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // A decal lies on a surface (a shadow on the floor): blended, it is drawn right after the
  // solid items and before the other blended ones, all decals of a mesh by one call, since
  // nothing blended lies under it.
  bool Decal() const { return decal_; }
  void SetDecal(bool decal) { decal_ = decal; }

  // The mesh in the world's table and the matrix from the object to it (a unit shape's size).
  MeshId MeshIn(MeshTable& table);
  Mat4 MeshMatrix() const;
  // Merged into a static batch that is switched on: drawn by the batch.
  bool InBatch() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class StaticBatch;
  void ShapeChanged();
  void DropOwnMesh();
  void Changed();
  Shape shape_ = Shape::Box;
  Vec3 size_ = Vec3::One();
  std::shared_ptr<const render::Mesh> custom_;
  std::string sharedKey_;
  MeshId mesh_ = kNoMesh;
  Color color_;
  int layer_ = kObjectLayer;
  bool visible_ = true;
  bool decal_ = false;
  engine::Ref<StaticBatch> batch_;
};

// The merged meshes of the mesh renderers under its object (see BatchStatic).
class StaticBatch : public engine::Component {
 public:
  struct Group {
    MeshId mesh = kNoMesh;
    Color color;
    int layer = 0;
    Bounds bounds;
    size_t pieces = 0;
  };
  // Merges again at the next draw list.
  void MarkChanged() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  // Merges now.
  void Rebuild(MeshTable& table);
  const std::vector<Group>& Groups() const { return groups_; }
  int Rebuilds() const { return rebuilds_; }

  void OnDisable() override { dirty_ = true; }
  void OnDestroy() override;

 private:
  void Release();
  std::vector<Group> groups_;
  std::vector<engine::Ref<MeshRenderer>> merged_;
  bool dirty_ = true;
  int rebuilds_ = 0;
};

// Merges the mesh renderers under `root` into a few meshes now (one per colour and layer);
// adds the batch to the root or returns the one it has.
StaticBatch& BatchStatic(engine::GameObject& root);

// A camera-facing quad: a particle (a flat or round patch of colour) or a line of text (a
// name tag: marked-up text as the labels take it, see platform/widgets.h).
class Billboard : public engine::Component {
 public:
  float height = 0.5f;  // world units; a text's width follows from its length
  float width = 0.5f;   // for particles
  Color color;          // tints the text's own colours
  std::string text;     // empty: a particle
  bool round = false;   // particles: a disc instead of a square
  int pixelSize = 48;   // the text's resolution
  int layer = MeshRenderer::kObjectLayer;
  bool visible = true;
  Vec3 offset;  // from the object's position, in world units
};

// A spray of camera-facing particles (fire, smoke, hits, emoticon sparkles). While it emits,
// `count` particles are alive at once, born one after another over a `lifetime` at random
// points of the box `spread` around the object, each drifting by `velocity` and going from
// its start size and colour to its end ones as it ages. A burst (loop false) gives `count`
// particles once. Stopping lets those alive finish; playing again starts afresh. Particles
// follow from the emitter's clock alone, so drawing them keeps no state per particle.
class ParticleEmitter : public engine::Component {
 public:
  struct Particle {
    Vec3 offset;  // from the object's position, world units
    float size = 0;
    Color color;
  };

  int count = 12;
  float lifetime = 1;  // seconds
  bool loop = true;
  Vec3 spread{0.3f, 0.1f, 0.3f};  // half extents of the birth box
  Vec3 velocity{0, 1, 0};         // world units a second
  float startSize = 0.3f, endSize = 0.1f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  bool round = true;
  int layer = MeshRenderer::kObjectLayer;
  uint32_t seed = 1;  // tells apart emitters of one set-up

  void Play();
  void Stop();
  bool Emitting() const { return emitting_; }
  // Seconds since the last Play.
  double Time() const { return time_; }
  // The particles alive now, oldest first.
  std::vector<Particle> Alive() const;

  void Update() override;

 private:
  bool emitting_ = true;
  double time_ = 0;
  double stoppedAt_ = 0;
};

// A camera's sky: the material its view shows behind the world.
class Skybox : public engine::Component {
 public:
  SkyMaterial material;
};

// Draws its object between the pose of the last physics step and the one before.
class PoseInterpolation : public engine::Component {
 public:
  // Forgets the previous pose: the next frames draw the object where it is (after a teleport).
  void Snap() { hasPrevious_ = false; }
  // The pose to draw at `fraction` (0: the previous step, 1: the last one).
  void Pose(float fraction, Vec3& position, Quat& rotation) const;

  void FixedUpdate() override;
  void OnEnable() override { Snap(); }

 private:
  Vec3 previousPosition_;
  Quat previousRotation_;
  bool hasPrevious_ = false;
};

// How far the frame has gone past the last physics step, in steps (0 to 1).
float StepFraction(const engine::World& world);

// A second view drawn inside an interface rectangle (the lobby's models): a widget, drawn in
// the widgets' depth order, whose rectangle shows what a camera at `position` sees of the
// layers in `layers`.
class ModelView : public widgets::Widget {
 public:
  Vec3 position{0, 1, -4};
  Quat rotation;
  float verticalFov = 30;
  float nearClip = 0.1f;
  float farClip = 100;
  LayerMask layers = LayerBit(kInterfaceModelLayer);
  std::optional<Color> background;
  render::View GetView() const;
};

// ---- the draw list -----------------------------------------------------------------------

struct DrawItem {
  enum class Kind { Mesh, Billboard };
  Kind kind = Kind::Mesh;
  MeshId mesh = kNoMesh;
  Mat4 world;  // object (or mesh) to world
  Color color;
  int layer = 0;
  int batch = 0;             // items of one batch are drawn by one call
  bool transparent = false;  // alpha below one: drawn after the opaque items, far to near
  bool decal = false;        // blended, but drawn before the other blended items (see MeshRenderer)
  float depth = 0;           // distance along the view's forward
  std::string text;          // billboards: their text (empty: a particle)
  int pixelSize = 0;
  bool round = false;
  const engine::Component* source = nullptr;  // the renderer it came from
};

struct DrawList {
  View view;
  Lighting light;
  std::vector<DrawItem> items;  // in drawing order: batch by batch
  int batches = 0;
  size_t culled = 0;  // items left out as off screen
};

// The width over the height of a marked-up text line's image at a pixel size (a text
// billboard's shape). None given: a guess from the number of characters.
using TextAspect = std::function<float(std::string_view markup, int pixelSize)>;

// What the view sees of the world this frame: every switched-on, visible renderer on a layer
// of the view whose bounds touch the view's frustum, with static batches merged first.
DrawList BuildDrawList(engine::World& world, const View& view, const TextAspect& textAspect = {});

// ---- the world's render state ------------------------------------------------------------

// Makes the pixels of text billboards (the window's uses its font).
struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};
class TextSource {
 public:
  virtual ~TextSource() = default;
  // Width over height of the image Render would make.
  virtual float Aspect(std::string_view markup, int pixelSize) = 0;
  virtual TextImage Render(std::string_view markup, int pixelSize) = 0;
};

// A world's render state: its meshes, its main view and light.
class Renderer : public engine::Service {
 public:
  MeshTable meshes;
  Lighting light;
  // The main view, if the world has one now (a camera); none: only the interface is drawn.
  std::function<std::optional<View>()> mainView;
};

// The world's render state, added on first use.
Renderer& RendererOf(engine::World& world);

}  // namespace render
