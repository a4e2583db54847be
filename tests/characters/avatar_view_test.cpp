// What an avatar gives the 3D view: its skin's body, its decorations on their attach points,
// its grade badge and its name tag (none while the tag is off).
#include <gtest/gtest.h>

#include <vector>

#include "support/game/avatar_world.h"
#include "characters/name_text_3d.h"
#include "looks/bone_follower.h"
#include "looks/deco.h"
#include "looks/deco_loader.h"
#include "looks/look_paint.h"
#include "platform/render.h"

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
  for (const char* piece : {"LeftLeg", "RightLeg", "Torso", "Face", "LeftArm", "RightFist"}) {
    const engine::GameObject* o = skin.Find(piece);
    ASSERT_NE(o, nullptr) << piece;
    auto body = From(list, o->GetComponent<render::MeshRenderer>());
    ASSERT_EQ(body.size(), 1u) << piece;
    EXPECT_EQ(body[0]->color, skin.GetComponent<LookPaint>()->colour) << piece;
  }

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
  const Part parts[] = {{"Face", DecoType::Head}, {"Torso", DecoType::Spine}, {"LeftArm", DecoType::LHand},
                        {"RightArm", DecoType::RHand}, {"LeftFist", DecoType::LHand}};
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
  EXPECT_GT(engine::Vec3::Dot(swung[0]->world.TransformVector(engine::Vec3::Up()).Normalized(), hand->Rotation() * engine::Vec3::Up()), 0.99f);
  auto face = From(list, skin.Find("Face")->GetComponent<render::MeshRenderer>());
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0]->color, skin.GetComponent<LookPaint>()->colour);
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
