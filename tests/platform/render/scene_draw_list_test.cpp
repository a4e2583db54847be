// The draw list without GL: what a view sees, culling, static batches, billboards and the
// poses drawn between physics steps.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.h"
#include "platform/render.h"

namespace render {
namespace {

constexpr float kEps = 1e-4f;

class DrawListTest : public ::testing::Test {
 protected:
  MeshRenderer& Box(const std::string& name, Vec3 at, Color color = {1, 0, 0, 1},
                    engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world.CreateObject(name, parent);
    o.SetLocalPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetBox({1, 1, 1});
    r.SetColor(color);
    return r;
  }
  // Items that came from a component.
  std::vector<DrawItem> ItemsOf(const DrawList& list, const engine::Component& c) {
    std::vector<DrawItem> out;
    for (const DrawItem& i : list.items)
      if (i.source == &c) out.push_back(i);
    return out;
  }
  DrawList Draw() { return BuildDrawList(world, view); }

  engine::World world{"render"};
  engine::World::Scope scope{world};
  View view;  // at the origin, looking along +z
};

TEST_F(DrawListTest, ABoxInFrontGivesItsMeshPoseAndColourWhatIsHiddenOrOffScreenGivesNone) {
  auto& front = Box("Front", {0, 0, 5}, {1, 0, 0, 1});
  front.gameObject().SetLocalScale({2, 1, 1});
  front.SetBox({1, 3, 1});
  auto& hidden = Box("Hidden", {0, 0, 6});
  hidden.SetVisible(false);
  auto& off = Box("Off", {0, 0, 7});
  off.gameObject().SetActive(false);
  auto& disabled = Box("Disabled", {0, 0, 8});
  disabled.SetEnabled(false);
  auto& behind = Box("Behind", {0, 0, -5});
  auto& aside = Box("FarLeft", {-40, 0, 5});
  auto& beyond = Box("Beyond", {0, 0, 2000});
  auto& model = Box("Model", {0, 0, 5});
  model.gameObject().SetLayer(kInterfaceModelLayer);

  DrawList list = Draw();
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& item = list.items[0];
  EXPECT_EQ(item.source, &front);
  EXPECT_EQ(item.mesh, RendererOf(world).meshes.Box());
  EXPECT_EQ(item.color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(item.world.At(0, 0), 2, kEps);  // the object's scale times the box's size
  EXPECT_NEAR(item.world.At(1, 1), 3, kEps);
  EXPECT_NEAR(item.world.Origin().z, 5, kEps);
  EXPECT_EQ(list.culled, 3u);  // behind, far to the left, beyond the far plane
  for (auto* r : {&hidden, &off, &disabled, &behind, &aside, &beyond, &model}) EXPECT_TRUE(ItemsOf(list, *r).empty());

  View models = view;
  models.layers = LayerBit(kInterfaceModelLayer);
  EXPECT_EQ(ItemsOf(BuildDrawList(world, models), model).size(), 1u);
}

TEST_F(DrawListTest, TheFrustumFollowsTheViewsPoseLensAndAspect) {
  // A box just inside the right edge of a 60-degree, 16:9 view at distance 10...
  float edge = 10 * std::tan(30 * 3.14159265f / 180) * (16.0f / 9.0f);
  auto& inside = Box("Inside", {edge + 0.4f, 0, 10});
  auto& outside = Box("Outside", {edge + 1.2f, 0, 10});  // its near corner clear of the widening edge too
  DrawList list = Draw();
  EXPECT_EQ(ItemsOf(list, inside).size(), 1u);
  EXPECT_TRUE(ItemsOf(list, outside).empty());
  // ...and a square viewport is narrower.
  view.viewport = {0, 0, 300, 300};
  EXPECT_TRUE(ItemsOf(Draw(), inside).empty());
  // Turned round, the view sees what was behind it.
  auto& back = Box("Back", {0, 0, -10});
  view.viewport = View{}.viewport;
  view.rotation = Quat::Euler(0, 180, 0);
  list = Draw();
  EXPECT_EQ(ItemsOf(list, back).size(), 1u);
  EXPECT_TRUE(ItemsOf(list, inside).empty());
}

TEST_F(DrawListTest, ViewAndProjectionPutPointsWhereTheLensSeesThem) {
  view.position = {1, 2, -3};
  view.rotation = Quat::Euler(0, 90, 0);  // looking along +x
  Mat4 clip = view.ProjectionMatrix() * view.ViewMatrix();
  auto ndc = [&](Vec3 p) {
    Vec3 c = clip.TransformPoint(p);
    float w = clip.At(3, 0) * p.x + clip.At(3, 1) * p.y + clip.At(3, 2) * p.z + clip.At(3, 3);
    return c / w;
  };
  float top = 10 * std::tan(30 * 3.14159265f / 180);
  struct Case {
    Vec3 world;
    Vec3 expected;
  } cases[] = {
      {{11, 2, -3}, {0, 0, NAN}},        // straight ahead: the centre
      {{11, 2 + top, -3}, {0, 1, NAN}},  // the top edge of the field of view
      {{1.3f, 2, -3}, {0, 0, -1}},       // on the near plane
      {{1001, 2, -3}, {0, 0, 1}},        // on the far plane
  };
  for (const Case& c : cases) {
    Vec3 n = ndc(c.world);
    EXPECT_NEAR(n.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(n.y, c.expected.y, 1e-3f);
    if (!std::isnan(c.expected.z)) {
      EXPECT_NEAR(n.z, c.expected.z, 1e-3f);
    }
  }
  // Screen right is the view's right: +x of the view's rotation, here world -z.
  EXPECT_GT(ndc({11, 2, -4}).x, 0);
}

TEST_F(DrawListTest, AStaticBatchMergesALevelIntoOneMeshPerColourAndLayer) {
  engine::GameObject& level = world.CreateObject("Level");
  Color colours[3] = {{0.5f, 0.4f, 0.3f, 1}, {0.3f, 0.3f, 0.35f, 1}, {0.8f, 0.7f, 0.2f, 1}};
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 600; ++i)
    pieces.push_back(&Box("Piece" + std::to_string(i),
                          {static_cast<float>(i % 30) - 15, static_cast<float>(i / 30) - 10, 20}, colours[i % 3],
                          &level));
  StaticBatch& batch = BatchStatic(level);
  auto& mover = Box("Mover", {0, 0, 10}, colours[0]);

  DrawList list = Draw();
  ASSERT_EQ(batch.Groups().size(), 3u);
  EXPECT_EQ(batch.Rebuilds(), 1);
  EXPECT_EQ(list.items.size(), 4u);  // three merged meshes and the one that is not static
  EXPECT_EQ(list.batches, 4);
  for (MeshRenderer* p : pieces) EXPECT_TRUE(ItemsOf(list, *p).empty());
  const Mesh* merged = RendererOf(world).meshes.Get(batch.Groups()[0].mesh);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->vertices.size(), 200u * 24u);
  EXPECT_NEAR(merged->vertices[0].position.z, 19.5f, kEps);  // in world space
  EXPECT_NEAR(merged->bounds.min.x, -15.5f, kEps);
  EXPECT_EQ(ItemsOf(list, mover).size(), 1u);

  // Nothing changed: no new merge. A piece recoloured, hidden, added or destroyed: merged again.
  Draw();
  EXPECT_EQ(batch.Rebuilds(), 1);
  pieces[0]->SetColor({0, 0, 1, 1});
  EXPECT_EQ(Draw().items.size(), 5u);
  EXPECT_EQ(batch.Groups().size(), 4u);
  pieces[1]->SetVisible(false);
  Draw();
  Box("Added", {0, 5, 20}, colours[2], &level);
  Draw();
  world.Destroy(&pieces[2]->gameObject());
  world.Step(engine::World::kHeadlessFrame);
  Draw();
  EXPECT_EQ(batch.Rebuilds(), 5);
  size_t total = 0;
  for (const auto& g : batch.Groups()) total += g.pieces;
  EXPECT_EQ(total, 600u - 1 - 1 + 1);

  // Without its batch the pieces draw one by one; the merged meshes leave the table.
  MeshId old = batch.Groups()[0].mesh;
  world.Destroy(&batch);
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(RendererOf(world).meshes.Get(old), nullptr);
  EXPECT_EQ(ItemsOf(Draw(), *pieces[3]).size(), 1u);
}

TEST_F(DrawListTest, MovingItemsShareOneCallPerMeshAndBlendedOnesComeLastFarToNear) {
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& avatar = world.CreateObject("Avatar" + std::to_string(i));
    avatar.SetLocalPosition({static_cast<float>(i) - 10, 0, 15});
    avatar.AddComponent<MeshRenderer>().SetCapsule(0.3f, 1.8f);
    for (int part = 0; part < 5; ++part)
      Box("Part", {0, 0.3f * static_cast<float>(part), 0}, {}, &avatar).SetBox({0.2f, 0.2f, 0.2f});
  }
  auto& nearGlass = Box("NearGlass", {0, 0, 5}, {1, 1, 1, 0.5f});
  auto& farGlass = Box("FarGlass", {0, 0, 9}, {1, 1, 1, 0.5f});
  DrawList list = Draw();
  ASSERT_EQ(list.items.size(), 20u * 6u + 2u);
  EXPECT_EQ(list.batches, 3);  // capsules, boxes, and the two glass boxes (one mesh, in order)
  EXPECT_EQ(list.items[list.items.size() - 2].source, &farGlass);
  EXPECT_EQ(list.items.back().source, &nearGlass);
  EXPECT_TRUE(list.items.back().transparent);
  for (size_t i = 1; i < list.items.size(); ++i) EXPECT_GE(list.items[i].batch, list.items[i - 1].batch);
  // A part's pose goes through its parent's.
  const engine::GameObject& part = *world.Find("Avatar3/Part");
  for (const DrawItem& i : list.items)
    if (i.source == part.GetComponent<MeshRenderer>()) {
      EXPECT_NEAR(i.world.Origin().x, -7, kEps);
    }
}

// Character pieces: renderers naming one shared mesh are one draw batch, each scaled by its
// own size; one turning into a plain shape leaves the mesh to the others.
TEST_F(DrawListTest, RenderersOfOneSharedMeshAreOneBatchScaledEachTheirOwnWay) {
  auto head = std::make_shared<const Mesh>(SphereMesh(0.5f));
  std::vector<MeshRenderer*> heads;
  for (int i = 0; i < 3; ++i) {
    MeshRenderer& r = Box("Head" + std::to_string(i), {static_cast<float>(i) * 2 - 2, 0, 10});
    r.SetSharedMesh("head", head, Vec3::One() * (1 + static_cast<float>(i)));
    heads.push_back(&r);
  }
  DrawList list = Draw();
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.batches, 1);
  EXPECT_EQ(list.items[0].mesh, list.items[2].mesh);
  EXPECT_NEAR(ItemsOf(list, *heads[2])[0].world.TransformVector({1, 0, 0}).Length(), 3, kEps);

  MeshTable& table = RendererOf(world).meshes;
  MeshId shared = list.items[0].mesh;
  heads[0]->SetBox({1, 1, 1});
  world.Destroy(heads[1]);
  world.Step(0.02);
  ASSERT_NE(table.Get(shared), nullptr) << "still the third head's";
  list = Draw();
  EXPECT_EQ(ItemsOf(list, *heads[2]).at(0).mesh, shared);
}

// Shadows on a floor among blended tags: the decals come right after the solid items, one
// batch whatever their depths, and the other blended items keep their far-to-near order.
TEST_F(DrawListTest, DecalsAreOneBatchBetweenTheSolidAndTheBlendedItems) {
  Box("Floor", {0, -1, 10});
  std::vector<const MeshRenderer*> shadows;
  for (int i = 0; i < 3; ++i) {
    MeshRenderer& shadow =
        Box("Shadow", {static_cast<float>(i), -0.5f, 6 + 3 * static_cast<float>(i)}, {0, 0, 0, 0.5f});
    shadow.SetDecal(true);
    shadows.push_back(&shadow);
    Box("Glass", {static_cast<float>(i), 0, 7 + 3 * static_cast<float>(i)}, {1, 1, 1, 0.5f}).SetSphere(0.3f);
  }
  DrawList list = Draw();
  ASSERT_EQ(list.items.size(), 7u);
  EXPECT_FALSE(list.items[0].transparent);
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_TRUE(list.items[i].decal);
    EXPECT_TRUE(list.items[i].transparent);
    EXPECT_EQ(list.items[i].batch, list.items[1].batch);
  }
  for (size_t i = 5; i < 7; ++i) EXPECT_GE(list.items[i - 1].depth, list.items[i].depth);
  EXPECT_EQ(list.batches, 3);
}

TEST_F(DrawListTest, BillboardsFaceTheViewTakeTheirTextsWidthAndHideWhenAsked) {
  view.rotation = Quat::Euler(20, 30, 0);
  Vec3 forward = view.rotation * Vec3::Forward();
  engine::GameObject& avatar = world.CreateObject("Avatar");
  avatar.SetLocalPosition(forward * 8);
  auto& tag = avatar.AddComponent<Billboard>();
  tag.text = "[ff0000]Name[-]";
  tag.height = 0.4f;
  tag.offset = {0, 1, 0};
  auto& hiddenTag = world.CreateObject("Hidden").AddComponent<Billboard>();
  hiddenTag.gameObject().SetLocalPosition(forward * 8);
  hiddenTag.text = "hidden";
  hiddenTag.visible = false;
  auto& smoke = world.CreateObject("Smoke").AddComponent<Billboard>();
  smoke.gameObject().SetLocalPosition(forward * 6);
  smoke.round = true;

  DrawList list = BuildDrawList(world, view, [](std::string_view markup, int) {
    return static_cast<float>(widgets::StripMarkup(markup).size());  // four characters: 4 wide per 1 high
  });
  ASSERT_EQ(list.items.size(), 2u);
  const DrawItem& t = list.items[0];  // the farther one first
  EXPECT_EQ(t.source, &tag);
  EXPECT_EQ(t.kind, DrawItem::Kind::Billboard);
  EXPECT_EQ(t.text, "[ff0000]Name[-]");
  Vec3 across = t.world.TransformVector(Vec3::Right()), up = t.world.TransformVector(Vec3::Up());
  EXPECT_NEAR(across.Length(), 1.6f, kEps);
  EXPECT_NEAR(up.Length(), 0.4f, kEps);
  EXPECT_NEAR(Vec3::Dot(across.Normalized(), forward), 0, kEps);  // in the screen's plane
  EXPECT_NEAR(Vec3::Dot(up.Normalized(), forward), 0, kEps);
  Vec3 centre = t.world.Origin();
  EXPECT_NEAR(Vec3::Distance(centre, forward * 8 + Vec3{0, 1, 0}), 0, kEps);
  EXPECT_TRUE(list.items[1].round);
  EXPECT_NE(list.items[0].batch, list.items[1].batch);  // a text and a particle need different textures
}

// A spray at 60 frames a second: a steady number alive while it emits, the same particles in
// the same places when drawn twice, rising and fading with age, and none once it has stopped
// and they have lived out.
TEST_F(DrawListTest, ParticleSpraysGiveCameraFacingItemsThatLiveOutTheirLifetime) {
  engine::GameObject& fire = world.CreateObject("Fire");
  fire.SetLocalPosition({0, 0, 10});
  auto& flames = fire.AddComponent<ParticleEmitter>();
  flames.count = 8;
  flames.lifetime = 0.5f;
  flames.velocity = {0, 2, 0};
  flames.startColor = {1, 0.5f, 0, 1};
  flames.endColor = {1, 0, 0, 0};
  auto& burst = world.CreateObject("Hit").AddComponent<ParticleEmitter>();
  burst.gameObject().SetLocalPosition({3, 0, 10});
  burst.loop = false;
  burst.count = 5;
  burst.lifetime = 0.3f;

  world.RunFor(0.1);
  DrawList early = Draw();
  EXPECT_EQ(ItemsOf(early, burst).size(), 5u);  // the whole burst is out within its first part
  world.RunFor(1);
  EXPECT_TRUE(ItemsOf(Draw(), burst).empty());
  for (int frame = 0; frame < 20; ++frame) {
    world.Step(engine::World::kHeadlessFrame);
    DrawList list = Draw();
    std::vector<DrawItem> items = ItemsOf(list, flames);
    EXPECT_NEAR(static_cast<double>(items.size()), 8, 1) << "frame " << frame;
    for (const DrawItem& item : items) {
      EXPECT_EQ(item.kind, DrawItem::Kind::Billboard);
      EXPECT_TRUE(item.round);
      EXPECT_TRUE(item.transparent);
      EXPECT_GE(item.world.Origin().y, -0.35f);  // born in the spray's box, then only rising
      EXPECT_LE(item.world.Origin().y, 0.1f + 2 * 1.25f * 0.5f + kEps);
    }
    EXPECT_EQ(list.batches, 1) << "one call for a spray";
  }
  // Older particles are higher and fainter.
  std::vector<ParticleEmitter::Particle> alive = flames.Alive();
  ASSERT_GE(alive.size(), 2u);
  EXPECT_GT(alive.back().color.a, alive.front().color.a);
  std::vector<ParticleEmitter::Particle> again = flames.Alive();
  for (size_t i = 0; i < alive.size(); ++i) EXPECT_EQ(alive[i].offset, again[i].offset);

  flames.Stop();
  world.RunFor(0.25);
  size_t finishing = ItemsOf(Draw(), flames).size();
  EXPECT_GT(finishing, 0u);
  EXPECT_LT(finishing, 8u);
  world.RunFor(0.3);
  EXPECT_TRUE(ItemsOf(Draw(), flames).empty());
  flames.Play();
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_FALSE(ItemsOf(Draw(), flames).empty());
  flames.gameObject().SetLayer(kInterfaceModelLayer);
  EXPECT_TRUE(ItemsOf(Draw(), flames).empty()) << "the main view leaves out the models' layer";
}

// A body sliding at 3 units a second, drawn at 60 frames a second with 50 steps a second.
TEST_F(DrawListTest, PhysicsBodiesMoveEvenlyBetweenStepsAndSnapAfterATeleport) {
  engine::GameObject& body = world.CreateObject("Body");
  body.SetLocalPosition({0, 0, 10});
  auto& rb = body.AddComponent<engine::Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({3, 0, 0});
  body.AddComponent<engine::SphereCollider>();
  auto& ball = body.AddComponent<MeshRenderer>();
  ball.SetSphere(0.5f);
  body.AddComponent<PoseInterpolation>();
  auto drawnX = [&] { return ItemsOf(Draw(), ball).at(0).world.Origin().x; };

  world.RunFor(0.5);
  float last = drawnX();
  bool rawStalled = false;
  for (int frame = 0; frame < 30; ++frame) {
    float rawBefore = body.Position().x;
    world.Step(engine::World::kHeadlessFrame);
    rawStalled = rawStalled || body.Position().x == rawBefore;  // a frame without a step
    float now = drawnX();
    EXPECT_NEAR(now - last, 3.0f / 60.0f, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(now, body.Position().x - 3 * 0.02f * (1 - StepFraction(world)), 1e-3f);
    last = now;
  }
  EXPECT_TRUE(rawStalled);  // the raw pose moves unevenly; the drawn one does not

  body.SetPosition({-5, 0, 10});
  body.GetComponent<PoseInterpolation>()->Snap();
  EXPECT_NEAR(drawnX(), -5, kEps);
}

}  // namespace
}  // namespace render
