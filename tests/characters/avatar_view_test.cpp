// What an avatar gives the 3D view: its skin's body, its decorations on their attach points,
// its grade badge and its name tag (none while the tag is off).
#include <gtest/gtest.h>

#include <vector>

#include "support/game/avatar_world.h"
#include "characters/name_text_3d.h"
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
  ASSERT_EQ(From(list, skin.GetComponent<render::MeshRenderer>()).size(), 1u);
  const render::DrawItem& body = *From(list, skin.GetComponent<render::MeshRenderer>())[0];
  EXPECT_EQ(body.color.r, skin.GetComponent<LookPaint>()->colour.r);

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
}

}  // namespace
}  // namespace avatar_test
