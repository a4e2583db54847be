// From the world and a view to the list of draw items (see platform/render.h).
#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/render.h"
#include "platform/utf8.h"

namespace render {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kGlyphAspect = 0.55f / 1.25f;  // a Latin glyph's width over the line height

// Distance is positive inside, zero on the plane and negative outside.
struct Plane {
  Vec3 normal;  // pointing inside
  float offset;
  float Distance(Vec3 p) const { return Vec3::Dot(normal, p) + offset; }
};

// The six planes of a view's pyramid, in world space.
class Frustum {
 public:
  // Builds four side planes through the eye, then the near and far planes. With a 90 degree field
  // of view and aspect 1, tx is 1 and the left plane's normal is (0.71, 0, 0.71): the view-space
  // point (-2, 0, 1) lies at -0.71, outside.
  explicit Frustum(const View& v) {
    float ty = std::tan(v.verticalFov * kDegToRad * 0.5f), tx = ty * v.Aspect();
    // Inside: x >= -z tx, x <= z tx, y >= -z ty, y <= z ty (view space, z forward).
    Vec3 sides[4] = {{1, 0, tx}, {-1, 0, tx}, {0, 1, ty}, {0, -1, ty}};
    Vec3 forward = v.rotation * Vec3::Forward();
    for (int i = 0; i < 4; ++i) {
      Vec3 n = v.rotation * sides[i].Normalized();
      planes_[i] = {n, -Vec3::Dot(n, v.position)};
    }
    planes_[4] = {forward, -Vec3::Dot(forward, v.position + forward * v.nearClip)};
    planes_[5] = {-forward, Vec3::Dot(forward, v.position + forward * v.farClip)};
  }

  bool Touches(const Bounds& b) const {
    Vec3 c = b.Center(), e = b.Extents();
    for (const Plane& p : planes_) {
      // How far the box extends from its centre along the normal: extents (1, 1, 1) and normal
      // (0.6, 0, 0.8) give 1.4. A box is dropped only when it lies wholly beyond one plane, so
      // some boxes outside near a corner of the pyramid still pass.
      float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
      if (p.Distance(c) < -reach) return false;
    }
    return true;
  }

 private:
  Plane planes_[6];
};

// Stands in when the caller gives no text measure. Five letters give 5 x 0.44 = 2.2 line heights;
// text that is empty without its markup counts as one glyph.
float GuessAspect(std::string_view markup, int) {
  return std::max(1.0f, static_cast<float>(utf8::Length(widgets::StripMarkup(markup)))) * kGlyphAspect;
}

// What makes two neighbouring items drawable by one call.
auto BatchKey(const DrawItem& i) { return std::tie(i.kind, i.mesh, i.text, i.pixelSize, i.round); }

// Walk sorts what is seen into three lists, and Finish orders, joins and moves them out, so a
// builder serves for one list and Finish comes last. The view is held by reference and must
// outlive the builder.
class ListBuilder {
 public:
  ListBuilder(engine::World& world, const View& view, const TextAspect& aspect)
      : table_(RendererOf(world).meshes),
        view_(view),
        aspect_(aspect ? aspect : TextAspect(GuessAspect)),
        frustum_(view),
        forward_(view.rotation * Vec3::Forward()),
        fraction_(StepFraction(world)) {
    list_.view = view;
    list_.light = RendererOf(world).light;
  }

  void Walk(engine::GameObject& o, const Mat4& parent) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o.ActiveSelf() || o.IsPrototype()) return;
    Mat4 m = Pose(o, parent);
    // A batch first: merging again decides which renderers beside it it draws.
    for (const auto& c : o.Components())
      if (auto* batch = dynamic_cast<StaticBatch*>(c.get()); batch && batch->Enabled()) Batch(*batch);
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get()))
        Renderer(*r, m);
      else if (auto* b = dynamic_cast<Billboard*>(c.get()))
        Quad(*b, m);
      else if (auto* e = dynamic_cast<ParticleEmitter*>(c.get()))
        Particles(*e, m);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), m);
  }

  DrawList Finish() {
    // Opaque items and decals by mesh so that each mesh is one instanced call; the rest far
    // to near.
    auto byMesh = [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; };
    // Stable sorts keep items of one mesh in the order the walk met them, so equal keys do not
    // swap places from frame to frame.
    std::stable_sort(opaque_.begin(), opaque_.end(), byMesh);
    std::stable_sort(decals_.begin(), decals_.end(), byMesh);
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    list_.items = std::move(opaque_);
    list_.items.insert(list_.items.end(), std::make_move_iterator(decals_.begin()),
                       std::make_move_iterator(decals_.end()));
    list_.items.insert(list_.items.end(), std::make_move_iterator(blended_.begin()),
                       std::make_move_iterator(blended_.end()));
    // Starts at -1 because the first item always opens a batch. Meshes A, A, B get 0, 0, 1 and a
    // total of 2; an empty list gives 0. Only neighbours are compared, so the far to near order of
    // blended items is never disturbed.
    int batch = -1;
    for (size_t i = 0; i < list_.items.size(); ++i) {
      if (i == 0 || BatchKey(list_.items[i]) != BatchKey(list_.items[i - 1]) ||
          list_.items[i].transparent != list_.items[i - 1].transparent)
        ++batch;
      list_.items[i].batch = batch;
    }
    list_.batches = batch + 1;
    return std::move(list_);
  }

 private:
  // An enabled PoseInterpolation replaces the whole chain of parents: its pose is used as a world
  // pose, with the object's world scale, and multiplying by `parent` would apply the parents
  // twice. Children then follow the interpolated matrix through Walk.
  Mat4 Pose(const engine::GameObject& o, const Mat4& parent) const {
    for (const auto& c : o.Components())
      if (auto* interp = dynamic_cast<PoseInterpolation*>(c.get()); interp && interp->Enabled()) {
        Vec3 p;
        Quat q;
        interp->Pose(fraction_, p, q);
        return Mat4::Trs(p, q, o.LossyScale());
      }
    return parent * Mat4::Trs(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
  }

  bool Seen(int layer) const { return (view_.layers & LayerBit(layer)) != 0; }

  void Batch(StaticBatch& batch) {
    // Rebuilding has to come before the groups are read, and before Walk asks the renderers
    // whether they are in a batch.
    if (batch.Dirty()) batch.Rebuild(table_);
    for (const StaticBatch::Group& g : batch.Groups()) {
      if (!Seen(g.layer)) continue;
      DrawItem item;
      item.mesh = g.mesh;
      // Group meshes and bounds are taken as already in world space.
      item.world = Mat4::Identity();
      item.color = g.color;
      item.layer = g.layer;
      item.source = &batch;
      Add(std::move(item), g.bounds);
    }
  }

  void Renderer(MeshRenderer& r, const Mat4& m) {
    // A renderer in a batch is drawn by the batch's merged mesh; without this test it would appear
    // twice.
    if (!r.Visible() || r.InBatch() || !Seen(r.Layer())) return;
    MeshId id = r.MeshIn(table_);
    const Mesh* mesh = table_.Get(id);
    if (!mesh) return;
    DrawItem item;
    item.mesh = id;
    item.world = m * r.MeshMatrix();
    item.color = r.GetColor();
    item.layer = r.Layer();
    item.decal = r.Decal();
    item.source = &r;
    // Computed before the item is moved into Add, while its matrix can still be read.
    Bounds bounds = mesh->bounds.Transformed(item.world);
    Add(std::move(item), bounds);
  }

  // kObjectLayer is a marker, not a layer: it means the layer of the component's object.
  int LayerOf(const engine::Component& c, int layer) const {
    return layer == MeshRenderer::kObjectLayer ? c.gameObject().Layer() : layer;
  }

  void Quad(Billboard& b, const Mat4& m) {
    int layer = LayerOf(b, b.layer);
    if (!b.visible || !Seen(layer) || b.height <= 0) return;
    // Text ignores `width`: at height 0.5 an aspect of 2.2 makes it 1.1 wide.
    float width = b.text.empty() ? b.width : b.height * aspect_(b.text, b.pixelSize);
    DrawItem item;
    item.color = b.color;
    item.layer = layer;
    item.text = b.text;
    // Part of BatchKey, so plain quads all carry 0; a leftover text size would split their
    // batches.
    item.pixelSize = b.text.empty() ? 0 : b.pixelSize;
    item.round = b.text.empty() && b.round;
    item.source = &b;
    Facing(std::move(item), m.Origin() + b.offset, width, b.height);
  }

  void Particles(ParticleEmitter& e, const Mat4& m) {
    int layer = LayerOf(e, e.layer);
    if (!Seen(layer)) return;
    for (const ParticleEmitter::Particle& p : e.Alive()) {
      if (p.size <= 0) continue;
      DrawItem item;
      item.color = p.color;
      item.layer = layer;
      item.round = e.round;
      item.source = &e;
      // Only the object's origin is used: its rotation and scale do not affect the particles'
      // offsets or sizes.
      Facing(std::move(item), m.Origin() + p.offset, p.size, p.size);
    }
  }

  // A quad turned to the view, centred on a world point.
  void Facing(DrawItem item, Vec3 centre, float width, float height) {
    item.kind = DrawItem::Kind::Billboard;
    item.mesh = table_.Quad();
    // Read from the right: size the unit quad, turn it to the view, then move it to its place.
    item.world = Mat4::Translation(centre) * Mat4::Rotation(view_.rotation) * Mat4::Scale({width, height, 1});
    item.transparent = true;  // text and discs have soft edges
    float reach = std::max(width, height) * 0.5f;
    Bounds bounds;
    bounds.Add(centre - Vec3::One() * reach);
    bounds.Add(centre + Vec3::One() * reach);
    Add(std::move(item), bounds);
  }

  void Add(DrawItem item, const Bounds& bounds) {
    // Fully transparent items leave before the frustum test, so they do not count as culled.
    if (item.color.a <= 0) return;
    if (!frustum_.Touches(bounds)) {
      ++list_.culled;
      return;
    }
    // Distance along the view direction, not from the eye: items side by side on a plane facing
    // the view get equal depth.
    item.depth = Vec3::Dot(bounds.Center() - view_.position, forward_);
    // Decals are marked transparent even at full alpha, yet go to their own list, which Finish
    // puts between the opaque and the blended items.
    item.transparent = item.transparent || item.color.a < 1 || item.decal;
    (item.decal ? decals_ : item.transparent ? blended_ : opaque_).push_back(std::move(item));
  }

  MeshTable& table_;
  const View& view_;
  TextAspect aspect_;
  Frustum frustum_;
  Vec3 forward_;
  float fraction_;
  DrawList list_;
  std::vector<DrawItem> opaque_, decals_, blended_;
};

}  // namespace

DrawList BuildDrawList(engine::World& world, const View& view, const TextAspect& textAspect) {
  ListBuilder builder(world, view, textAspect);
  for (engine::GameObject* root : world.Roots()) builder.Walk(*root, Mat4::Identity());
  return builder.Finish();
}

}  // namespace render
