// The render components and the world's render state.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/render.h"

namespace render {

// ---- mesh renderer -----------------------------------------------------------------------

void MeshRenderer::SetBox(Vec3 size) {
  shape_ = Shape::Box;
  size_ = size;
  // Must run before custom_ and sharedKey_ change: DropOwnMesh reads their old values to tell
  // whether the old mesh belonged to this renderer alone. Cleared first, an own mesh would stay in
  // the table. The other setters keep the same order.
  ShapeChanged();
  custom_.reset();
  sharedKey_.clear();
}

void MeshRenderer::SetSphere(float radius) {
  shape_ = Shape::Sphere;
  // The shared sphere has radius 0.5, so the scale is the diameter: radius 2 gives a scale of 4.
  size_ = Vec3::One() * (2 * radius);
  ShapeChanged();
  custom_.reset();
  sharedKey_.clear();
}

void MeshRenderer::SetCapsule(float radius, float height) {
  shape_ = Shape::Capsule;
  // The height includes both caps and so can't be less than the diameter: radius 0.5 with height
  // 0.6 is stored as height 1, which is a sphere.
  size_ = {2 * radius, std::max(height, 2 * radius), 2 * radius};
  ShapeChanged();
  custom_.reset();
  sharedKey_.clear();
}

void MeshRenderer::SetMesh(render::Mesh mesh) {
  shape_ = Shape::Custom;
  size_ = Vec3::One();
  // Bounds that the caller has filled in are kept as given; they are worked out only when empty.
  if (mesh.bounds.Empty()) mesh.ComputeBounds();
  ShapeChanged();
  custom_ = std::make_shared<const render::Mesh>(std::move(mesh));
  sharedKey_.clear();
}

void MeshRenderer::SetSharedMesh(std::string key, std::shared_ptr<const render::Mesh> mesh, Vec3 scale) {
  shape_ = Shape::Shared;
  size_ = scale;
  ShapeChanged();
  custom_ = std::move(mesh);
  sharedKey_ = std::move(key);
}

void MeshRenderer::SetColor(Color color) {
  // Setting the same colour again must stay cheap, since a real change makes the batch merge all
  // its pieces again.
  if (color == color_) return;
  color_ = color;
  Changed();
}

int MeshRenderer::Layer() const { return layer_ == kObjectLayer ? gameObject().Layer() : layer_; }

void MeshRenderer::SetLayer(int layer) {
  layer_ = layer;
  Changed();
}

void MeshRenderer::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

MeshId MeshRenderer::MeshIn(MeshTable& table) {
  // The id is kept between calls, but is looked up again in case the table no longer has it; then
  // the mesh is made anew from the shape.
  if (mesh_ != kNoMesh && table.Get(mesh_)) return mesh_;
  switch (shape_) {
    case Shape::Box:
      mesh_ = table.Box();
      break;
    case Shape::Sphere:
      mesh_ = table.Sphere();
      break;
    case Shape::Capsule:
      mesh_ = table.Capsule(size_.x * 0.5f, size_.y);
      break;
    case Shape::Custom:
      // Adds a copy, so custom_ remains the source if the mesh has to be added again.
      mesh_ = table.Add(*custom_);
      break;
    case Shape::Shared:
      mesh_ = table.Named(sharedKey_, [this] { return *custom_; });
      break;
  }
  return mesh_;
}

Mat4 MeshRenderer::MeshMatrix() const {
  // Boxes and spheres are unit shapes scaled to size; capsules and given meshes have theirs.
  if (shape_ == Shape::Box || shape_ == Shape::Sphere || shape_ == Shape::Shared) return Mat4::Scale(size_);
  return Mat4::Identity();
}

bool MeshRenderer::InBatch() const {
  // When the batch is switched off the link stays, but this turns false and the renderer draws
  // itself again.
  StaticBatch* batch = batch_.Get();
  return batch && batch->IsActiveAndEnabled();
}

void MeshRenderer::ShapeChanged() {
  // A shape's mesh is shared through the table; a given mesh is this renderer's own.
  DropOwnMesh();
  mesh_ = kNoMesh;
  Changed();
}

void MeshRenderer::DropOwnMesh() {
  // Only a mesh from SetMesh is the renderer's own: built-in shapes have no custom_, and shared
  // ones have a key.
  if (mesh_ == kNoMesh || !custom_ || !sharedKey_.empty()) return;  // a shared mesh stays for the others
  // Looks the service up without adding it, so cleaning up never creates a render state.
  if (auto* renderer = world().GetService<Renderer>()) renderer->meshes.Remove(mesh_);
}

void MeshRenderer::Changed() {
  // A renderer already merged tells the batch that holds it, even if it now sits elsewhere in the
  // tree. One not merged yet, such as a new or just shown one, tells the nearest batch above it so
  // that it gets picked up.
  if (StaticBatch* batch = batch_.Get())
    batch->MarkChanged();
  else if (auto* above = gameObject().GetComponentInParent<StaticBatch>())
    above->MarkChanged();
}

void MeshRenderer::OnEnable() { Changed(); }
void MeshRenderer::OnDisable() { Changed(); }

void MeshRenderer::OnDestroy() {
  DropOwnMesh();
  mesh_ = kNoMesh;
  // Only a batch that has merged this renderer still holds its triangles, so no search up the tree
  // is needed here.
  if (StaticBatch* batch = batch_.Get()) batch->MarkChanged();
}

// ---- static batch ------------------------------------------------------------------------

void StaticBatch::Release() {
  if (auto* renderer = world().GetService<Renderer>())
    for (const Group& g : groups_) renderer->meshes.Remove(g.mesh);
  groups_.clear();
  // Unlinks only the renderers that still point here; one that another batch has taken over since
  // keeps its new link.
  for (auto& r : merged_)
    if (MeshRenderer* renderer = r.Get(); renderer && renderer->batch_.Get() == this) renderer->batch_.Reset();
  merged_.clear();
}

void StaticBatch::Rebuild(MeshTable& table) {
  // The old links go first, so a renderer that is skipped below (hidden, switched off or under
  // another batch) no longer counts as merged.
  Release();
  dirty_ = false;
  ++rebuilds_;
  // Groups by colour and layer, in the order their first piece comes in the tree.
  using Key = std::tuple<float, float, float, float, int>;
  std::map<Key, size_t> index;
  std::vector<Mesh> merged;
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
    if (!r->Enabled() || !r->Visible()) continue;
    // With nested batches a renderer belongs to the nearest one above it, so no piece is merged
    // twice.
    if (StaticBatch* nearest = r->gameObject().GetComponentInParent<StaticBatch>(); nearest != this) continue;
    const Mesh* mesh = table.Get(r->MeshIn(table));
    if (!mesh) continue;
    Color c = r->GetColor();
    Key key{c.r, c.g, c.b, c.a, r->Layer()};
    // groups_ and merged grow together and share one index. A red, a blue and a red box on one
    // layer go to groups 0, 1 and 0, giving two meshes of 2 and 1 pieces.
    auto [it, added] = index.emplace(key, groups_.size());
    if (added) {
      groups_.push_back({kNoMesh, c, r->Layer(), {}, 0});
      merged.emplace_back();
    }
    const engine::GameObject& o = r->gameObject();
    // Read from right to left: first the unit shape gets its size, then the object's pose carries
    // it into the world.
    merged[it->second].Append(*mesh, Mat4::Trs(o.Position(), o.Rotation(), o.LossyScale()) * r->MeshMatrix());
    ++groups_[it->second].pieces;
    r->batch_ = this;
    merged_.emplace_back(r);
  }
  for (size_t i = 0; i < groups_.size(); ++i) {
    // The bounds are copied before the next line moves the mesh away.
    groups_[i].bounds = merged[i].bounds;
    groups_[i].mesh = table.Add(std::move(merged[i]));
  }
}

void StaticBatch::OnDestroy() { Release(); }

StaticBatch& BatchStatic(engine::GameObject& root) {
  // A second call on the same root reuses its batch, but still merges again at once.
  StaticBatch* batch = root.GetComponent<StaticBatch>();
  if (!batch) batch = &root.AddComponent<StaticBatch>();
  batch->Rebuild(RendererOf(root.world()).meshes);
  return *batch;
}

// ---- interpolation -----------------------------------------------------------------------

void PoseInterpolation::FixedUpdate() {
  // FixedUpdate runs before the step's simulation: this is the pose the last step left.
  previousPosition_ = gameObject().Position();
  previousRotation_ = gameObject().Rotation();
  // Until the first fixed step after a Snap this stays false, and Pose gives the object's current
  // pose.
  hasPrevious_ = true;
}

void PoseInterpolation::Pose(float fraction, Vec3& position, Quat& rotation) const {
  position = gameObject().Position();
  rotation = gameObject().Rotation();
  if (!hasPrevious_) return;
  float t = std::clamp(fraction, 0.0f, 1.0f);
  // Moving from x = 1 to x = 2, a fraction of 0.25 draws the object at 1.25.
  position = Vec3::Lerp(previousPosition_, position, t);
  // Normalised linear blend along the shorter arc: close enough to a slerp for one step.
  Quat a = previousRotation_, b = rotation;
  // q and -q are the same rotation. A negative dot product means the blend would go the long way
  // round, so b's sign is flipped.
  float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  float sign = dot < 0 ? -1.0f : 1.0f;
  Quat q{a.w + (sign * b.w - a.w) * t, a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
         a.z + (sign * b.z - a.z) * t};
  float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // A blend too short to be normalised falls back to the current rotation instead of dividing by
  // almost zero.
  rotation = len > 1e-6f ? Quat{q.w / len, q.x / len, q.y / len, q.z / len} : b;
}

float StepFraction(const engine::World& world) {
  // With steps of 0.02 s, 100 steps end at 2.0 s; a real time of 2.005 s is then a quarter of the
  // way into the next step.
  double lastStep = static_cast<double>(world.PhysicsStepCount()) * engine::World::kFixedDeltaTime;
  double fraction = (world.RealTime() - lastStep) / engine::World::kFixedDeltaTime;
  // If real time has run more than one step ahead, the result holds at 1, the last pose, and
  // nothing is drawn beyond it.
  return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

// ---- views and the render state ----------------------------------------------------------

View ModelView::GetView() const {
  View v;
  v.position = position;
  v.rotation = rotation;
  v.verticalFov = verticalFov;
  v.nearClip = nearClip;
  v.farClip = farClip;
  // The view's aspect follows from this rectangle, so resizing the widget widens or narrows the
  // view without stretching the models.
  v.viewport = ScreenRect();
  v.layers = layers;
  v.background = background;
  return v;
}

Renderer& RendererOf(engine::World& world) {
  if (auto* r = world.GetService<Renderer>()) return *r;
  return world.AddService<Renderer>();
}

}  // namespace render
