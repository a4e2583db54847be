// What an avatar gives the 3D view: its skin's body, its decorations on their attach points,
// its grade badge and its name tag (none while the tag is off).
#include <gtest/gtest.h>

#include <vector>

#include "looks/bone_follower.h"
#include "looks/deco.h"
#include "looks/deco_loader.h"
#include "looks/look_paint.h"
#include "platform/render.h"
#include "support/game/avatar_world.h"
#include "ui/name_text_3d.h"

namespace avatar_test {
namespace {

class AvatarView : public AvatarWorld {
 protected:
  render::DrawList Draw() {
    render::View view;
    view.position = kFloor + engine::Vec3{0, 1, -6};
    return render::BuildDrawList(*world, view);
  }
  static std::vector<const render::DrawItem*> From(const render::DrawList& list, const engine::Component* source) {
    std::vector<const render::DrawItem*> found;
    for (const auto& item : list.items)
      if (source && item.source == source) found.push_back(&item);
    return found;
  }
};

TEST_F(AvatarView, AZombieDrawsItsBodyDecorationsOnTheirPointsAndItsBadge) {
  game().GameTeam = PlayerTeam::Zombie;  // a zombie viewer sees zombies dressed
  Player_Controller& bot = Bot({.zombie = true, .deco = 3, .decoB = 7, .grade = 3});
  RunFor(1.2);
  render::DrawList list = Draw();

  ASSERT_TRUE(bot.decoLoader);
  const engine::GameObject& skin = bot.decoLoader->gameObject();
  for (const char* piece : {"LeftLeg", "RightFoot", "Torso", "Neck", "Face", "Hair", "LeftArm", "RightFist"}) {
    const engine::GameObject* o = skin.Find(piece);
    ASSERT_NE(o, nullptr) << piece;
    auto body = From(list, o->GetComponent<render::MeshRenderer>());
    ASSERT_EQ(body.size(), 1u) << piece;
    EXPECT_EQ(body[0]->color, o->GetComponent<LookPaint>()->colour) << piece;
  }
  // Clothes in the skin's colour, bare parts in its skin tone.
  EXPECT_EQ(skin.Find("Torso")->GetComponent<LookPaint>()->colour, skin.GetComponent<LookPaint>()->colour);
  EXPECT_EQ(skin.Find("Face")->GetComponent<LookPaint>()->colour,
            skin.Find("RightFist")->GetComponent<LookPaint>()->colour);

  int decorations = 0;
  for (DecoType type : {DecoType::Head, DecoType::Spine, DecoType::Hip, DecoType::LHand, DecoType::RHand}) {
    const engine::GameObject* point = bot.decoLoader->AttachPoint(type);
    ASSERT_NE(point, nullptr);
    for (const engine::GameObject* deco : point->Children()) {
      const engine::GameObject* model = deco->Find("Model");
      ASSERT_NE(model, nullptr);
      auto items = From(list, model->GetComponent<render::MeshRenderer>());
      ASSERT_EQ(items.size(), 1u) << deco->Name();
      EXPECT_LT(engine::Vec3::Distance(items[0]->world.Origin(), point->Position()), 0.3f) << deco->Name();
      ++decorations;
    }
  }
  EXPECT_EQ(decorations, 2);

  ASSERT_TRUE(bot.GradeObject);
  const engine::GameObject* badge = bot.GradeObject->Find("Badge");
  ASSERT_NE(badge, nullptr);
  auto badgeItems = From(list, badge->GetComponent<render::MeshRenderer>());
  ASSERT_EQ(badgeItems.size(), 1u);
  EXPECT_EQ(badgeItems[0]->color.g, badge->GetComponent<LookPaint>()->colour.g);
  EXPECT_NE(bot.gameObject().GetComponent<render::PoseInterpolation>(), nullptr);
}

// The animator poses the attach points; the body's parts must go where their bones go, in
// the running animation and after any pose the animator writes.
TEST_F(AvatarView, TheBodysPartsMoveWithTheAnimatorsBones) {
  Player_Controller& bot = Bot({});
  RunFor(0.5);
  ASSERT_TRUE(bot.decoLoader);
  engine::GameObject& skin = bot.decoLoader->gameObject();
  struct Part {
    const char* name;
    DecoType bone;
  };
  const Part parts[] = {{"Face", DecoType::Head},
                        {"Torso", DecoType::Spine},
                        {"LeftArm", DecoType::LHand},
                        {"RightArm", DecoType::RHand},
                        {"LeftFist", DecoType::LHand}};
  auto drawnAt = [&](const char* name) {
    const engine::GameObject* part = skin.Find(name);
    EXPECT_NE(part, nullptr) << name;
    render::DrawList list = Draw();
    auto items = part ? From(list, part->GetComponent<render::MeshRenderer>()) : std::vector<const render::DrawItem*>{};
    EXPECT_EQ(items.size(), 1u) << name;
    return items.empty() ? engine::Vec3{} : items[0]->world.Origin();
  };
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    for (const Part& p : parts) {
      // Each piece keeps its place in its bone's space: the torso below the spine, an arm
      // between its hand and its shoulder.
      const BoneFollower* follower = skin.Find(p.name)->GetComponent<BoneFollower>();
      ASSERT_NE(follower, nullptr) << p.name;
      EXPECT_EQ(follower->bone.Get(), bot.decoLoader->AttachPoint(p.bone)) << p.name;
      engine::Vec3 expected = bot.decoLoader->AttachPoint(p.bone)->TransformPoint(follower->offset);
      // Drawn between physics steps, so within a step's motion of the bone (the bot stands still).
      EXPECT_LT(engine::Vec3::Distance(drawnAt(p.name), expected), 0.02f) << p.name << " frame " << frame;
    }
  }
  engine::GameObject* head = bot.decoLoader->AttachPoint(DecoType::Head);
  engine::Vec3 before = drawnAt("Face"), boneBefore = head->Position();
  head->SetLocalPosition(head->LocalPosition() + engine::Vec3{0.3f, -0.2f, 0});  // as the animator writes a pose
  head->SetLocalRotation(engine::Quat::Euler(0, 0, 30));
  skin.Find("Face")->GetComponent<BoneFollower>()->Follow();
  engine::Vec3 after = drawnAt("Face");
  EXPECT_GT(engine::Vec3::Distance(after, before), 0.3f);
  EXPECT_LT(engine::Vec3::Distance(after - before, head->Position() - boneBefore), 0.02f);
  EXPECT_LT(engine::Vec3::Distance(after, head->Position()), 0.02f);
  // A hand swung round: its arm swings about it.
  engine::GameObject* hand = bot.decoLoader->AttachPoint(DecoType::LHand);
  const BoneFollower& arm = *skin.Find("LeftArm")->GetComponent<BoneFollower>();
  engine::Vec3 armBefore = drawnAt("LeftArm");
  hand->SetLocalRotation(engine::Quat::Euler(0, 0, 60));
  skin.Find("LeftArm")->GetComponent<BoneFollower>()->Follow();
  EXPECT_GT(engine::Vec3::Distance(drawnAt("LeftArm"), armBefore), 0.05f);
  EXPECT_LT(engine::Vec3::Distance(drawnAt("LeftArm"), hand->TransformPoint(arm.offset)), 0.02f);
  render::DrawList list = Draw();
  auto swung = From(list, skin.Find("LeftArm")->GetComponent<render::MeshRenderer>());
  ASSERT_EQ(swung.size(), 1u);
  const engine::Vec3 along = hand->Rotation() * arm.turn * engine::Vec3::Up();
  EXPECT_GT(engine::Vec3::Dot(swung[0]->world.TransformVector(engine::Vec3::Up()).Normalized(), along), 0.99f);
  auto face = From(list, skin.Find("Face")->GetComponent<render::MeshRenderer>());
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0]->color, skin.Find("Face")->GetComponent<LookPaint>()->colour);
}

// Told apart at a glance: a zombie's head is another mesh (sunken glowing eyes, a torn
// mouth), its skin another tone and its clothes torn; every avatar of a side shares the
// meshes, so twenty avatars take the draw calls of one.
TEST_F(AvatarView, ZombiesAndSurvivorsShareMeshesWithinASideAndDifferAcross) {
  Player_Controller& ann = Bot({.skin = 3});
  Player_Controller& bo = Bot({.skin = 8}, {1.5f, 0, 0});
  Player_Controller& zed = Bot({.zombie = true, .skin = 2}, {-1.5f, 0, 0});
  RunFor(0.3);
  render::DrawList list = Draw();
  auto piece = [&](Player_Controller& pc, const char* name) {
    const engine::GameObject* o = pc.decoLoader->gameObject().Find(name);
    EXPECT_NE(o, nullptr) << name;
    auto items = o ? From(list, o->GetComponent<render::MeshRenderer>()) : std::vector<const render::DrawItem*>{};
    EXPECT_EQ(items.size(), 1u) << name;
    return items.empty() ? render::DrawItem{} : *items[0];
  };
  for (const char* name : {"Face", "Torso"}) {
    EXPECT_EQ(piece(ann, name).mesh, piece(bo, name).mesh) << name;
    EXPECT_NE(piece(ann, name).mesh, piece(zed, name).mesh) << name;
  }
  EXPECT_EQ(piece(ann, "LeftArm").mesh, piece(zed, "LeftArm").mesh);
  render::Color zombieTone = piece(zed, "Face").color, survivorTone = piece(ann, "Face").color;
  EXPECT_GT(zombieTone.g, zombieTone.r) << "grey-green skin";
  EXPECT_GT(survivorTone.r, survivorTone.g);
  // The face's eyes and mouth keep their own colours whatever the skin tone.
  const render::Mesh* face = render::RendererOf(*world).meshes.Get(piece(ann, "Face").mesh);
  ASSERT_NE(face, nullptr);
  int own = 0;
  for (const render::Vertex& v : face->vertices) own += v.tint == 0;
  EXPECT_GT(own, 50);
}

// A soft round shadow lies on the floor under each avatar, drawn after the solid items
// (it blends), and shrinks and fades while the avatar is up in the air.
TEST_F(AvatarView, AShadowLiesOnTheFloorUnderTheAvatar) {
  Player_Controller& bot = Bot({});
  RunFor(0.5);
  const engine::GameObject* shadow = bot.decoLoader->gameObject().Find("Shadow");
  ASSERT_NE(shadow, nullptr);
  auto drawn = [&] {
    render::DrawList list = Draw();
    auto items = From(list, shadow->GetComponent<render::MeshRenderer>());
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? render::DrawItem{} : *items[0];
  };
  engine::Vec3 feet = bot.gameObject().Position();
  render::DrawItem onFloor = drawn();
  EXPECT_TRUE(onFloor.transparent);
  EXPECT_NEAR(onFloor.world.Origin().x, feet.x, 0.05f);
  EXPECT_NEAR(onFloor.world.Origin().y, kFloor.y, 0.1f) << "on the floor's top";
  EXPECT_GT(onFloor.color.a, 0.3f);

  bot.gameObject().GetComponent<engine::Rigidbody>()->SetKinematic(true);
  bot.gameObject().SetPosition(feet + engine::Vec3{0, 2, 0});
  Frames(1);
  render::DrawItem high = drawn();
  EXPECT_NEAR(high.world.Origin().y, onFloor.world.Origin().y, 0.05f) << "stays on the floor below";
  EXPECT_LT(high.color.a, onFloor.color.a);
  EXPECT_LT(high.world.TransformVector({1, 0, 0}).Length(), onFloor.world.TransformVector({1, 0, 0}).Length());
}

TEST_F(AvatarView, TheNameTagIsCameraFacingTextThatGoesWithTheTag) {
  Player_Controller& bot = Bot({});
  ASSERT_TRUE(bot.NameText);
  bot.NameText->colour = {1, 0.5f, 0};
  bot.NameText->text = "Lv.4\n[ff8000]Bo[-]";
  bot.NameText->Show(true);
  Frames(1);
  const auto* board = bot.NameText->gameObject().GetComponent<render::Billboard>();
  render::DrawList list = Draw();
  auto shown = From(list, board);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->kind, render::DrawItem::Kind::Billboard);
  EXPECT_EQ(shown[0]->text, "Lv.4 [ff8000]Bo[-]");  // one line, the markup kept for its colours
  EXPECT_FLOAT_EQ(shown[0]->color.g, 0.5f);
  EXPECT_GT(shown[0]->world.Origin().y, bot.gameObject().Position().y + 1);  // above the head

  bot.NameText->Show(false);
  Frames(1);
  EXPECT_TRUE(From(Draw(), board).empty());

  bot.NameText->text.clear();  // a tag not yet written: nothing, not a blank square
  bot.NameText->Show(true);
  Frames(1);
  EXPECT_TRUE(From(Draw(), board).empty());
}

}  // namespace
}  // namespace avatar_test
