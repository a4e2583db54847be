// The world reward pop-up: taken from the pool GC_UIReward or made from "UI/UIReward" under
// the avatar, only its non-zero parts shown, rising 1.19 units in 1.7 s, then back in the pool.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/game/ui_world.h"
#include "ui/name_text_3d.h"
#include "ui/ui_reward.h"

namespace {

class WorldReward : public UiWorld {
 protected:
  // The base SetUp has to run first, because it provides the world and the hub used here.
  void SetUp() override {
    UiWorld::SetUp();
    pool = &world.CreateObject("GC_UIReward");
    hub->GC_UIReward = pool;
    avatar = &world.CreateObject("Survivor");
    avatar->SetPosition({4, 3, 0});
    // Turned by 90 degrees so that a pop-up which took over the avatar's rotation would face along
    // x and fail the facing check.
    avatar->SetRotation(engine::Quat::Euler(0, 90, 0));
  }
  // Includes inactive pop-ups, but not those in the pool, since they are no longer below the
  // avatar.
  std::vector<UI_Reward*> OnAvatar() { return avatar->GetComponentsInChildren<UI_Reward>(true); }

  engine::GameObject* pool = nullptr;
  engine::GameObject* avatar = nullptr;
};

TEST_F(WorldReward, ItRisesAbout1Point19UnitsIn1Point7SecondsThenReturnsToThePool) {
  game->UIReward(avatar, 8, 0);  // boosted: 12 gold, no experience
  ASSERT_EQ(OnAvatar().size(), 1u);
  UI_Reward& popup = *OnAvatar()[0];
  EXPECT_TRUE(popup.Coin->ActiveSelf());
  EXPECT_FALSE(popup.Exp->ActiveSelf());
  EXPECT_EQ(popup.CoinText->text, "x12");
  EXPECT_EQ(popup.ExpText->text, "x0");
  EXPECT_TRUE(popup.AS->IsPlaying());
  float start = popup.gameObject().Position().y;
  // The avatar stands at y = 3 and the pop-up starts 0.8 above it. One frame's rise at 0.7 units a
  // second is already included when UIReward returns.
  EXPECT_NEAR(start, 3.8f + 0.7f * kStep, 1e-4);
  int steps = 0;
  // The cap of 500 steps ends the loop if the pop-up never leaves the avatar.
  while (popup.gameObject().Parent() == avatar && steps < 500) {
    Steps(1), ++steps;
    // Asked again because the step just taken may have returned it to the pool.
    if (popup.gameObject().Parent() == avatar) {
      engine::Vec3 facing = popup.gameObject().Forward();
      EXPECT_NEAR(facing.z, 1, 1e-4) << "facing the world's way, not the avatar's";
    }
  }
  EXPECT_NEAR(steps * kStep, 1.7, 2 * kStep);
  EXPECT_EQ(popup.gameObject().Parent(), pool);
  EXPECT_FALSE(popup.gameObject().ActiveSelf());
  // 0.7 units a second for 1.7 s gives 1.19. The reference is still valid here because the pop-up
  // is parked, not destroyed.
  EXPECT_NEAR(popup.gameObject().Position().y - 3.8f, 1.19f, 0.02f);
}

TEST_F(WorldReward, AReusedPopupShowsExactlyThePartsAboveZero) {
  struct Case {
    int coin, exp;
    bool coinShown, expShown;
  };
  // Boosted by 1.5: 1 -> 1, 0 -> 0.
  for (Case c :
       {Case{10, 10, true, true}, Case{0, 4, false, true}, Case{6, 0, true, false}, Case{0, 0, false, false}}) {
    game->UIReward(avatar, c.coin, c.exp);
    ASSERT_EQ(OnAvatar().size(), 1u);
    UI_Reward& popup = *OnAvatar()[0];
    EXPECT_EQ(popup.Coin->ActiveSelf(), c.coinShown) << c.coin << " " << c.exp;
    EXPECT_EQ(popup.Exp->ActiveSelf(), c.expShown) << c.coin << " " << c.exp;
    Steps(100);  // back in the pool for the next case
    // Exactly one pop-up in the pool means the next case reuses it with the flags of the last one.
    // After 10 and 10, the case 0 and 4 therefore has to hide the coin part again.
    ASSERT_EQ(pool->ChildCount(), 1u);
  }
}

// What the 3D view draws of the pop-up: its shown parts as camera-facing texts in their
// colours (gold, then experience below it), nothing once it is back in the pool.
TEST_F(WorldReward, ThePopupsShownPartsAreCameraFacingTextsUntilItIsParked) {
  render::View view;
  view.position = avatar->Position() + engine::Vec3{0, 1, -8};
  // Collects billboards that carry text, so particles and other textless billboards do not count.
  auto texts = [&] {
    std::vector<render::DrawItem> out;
    for (render::DrawItem& item : render::BuildDrawList(world, view).items)
      if (item.kind == render::DrawItem::Kind::Billboard && !item.text.empty()) out.push_back(std::move(item));
    return out;
  };
  game->UIReward(avatar, 8, 0);
  Steps(1);
  std::vector<render::DrawItem> shown = texts();
  ASSERT_EQ(shown.size(), 1u) << "the experience part is hidden";
  UI_Reward& popup = *OnAvatar()[0];
  EXPECT_EQ(shown[0].text, popup.CoinText->text);
  EXPECT_EQ(shown[0].color.r, popup.CoinText->colour.x);
  EXPECT_EQ(shown[0].color.b, popup.CoinText->colour.z);
  EXPECT_GT(shown[0].world.Origin().y, avatar->Position().y);
  Steps(100);
  EXPECT_TRUE(texts().empty());

  // 8 and 6 become 12 and 9, so the two texts differ and the coin item can be told apart by its
  // text.
  game->UIReward(avatar, 8, 6);
  Steps(1);
  shown = texts();
  ASSERT_EQ(shown.size(), 2u);
  // The order of the draw list is not relied on. Both names refer to elements of shown, so
  // comparing addresses picks the other one.
  const render::DrawItem& coin = shown[0].text == popup.CoinText->text ? shown[0] : shown[1];
  const render::DrawItem& exp = &coin == &shown[0] ? shown[1] : shown[0];
  EXPECT_EQ(exp.text, popup.ExpText->text);
  EXPECT_GT(coin.world.Origin().y, exp.world.Origin().y);
}

TEST_F(WorldReward, TwoRewardsWithAnEmptyPoolLeaveTwoInThePool) {
  game->UIReward(avatar, 10, 10);
  // The first pop-up is still on the avatar, so the pool is empty and a second one has to be made.
  game->UIReward(avatar, 10, 10);
  EXPECT_EQ(OnAvatar().size(), 2u);
  Steps(100);
  EXPECT_EQ(pool->ChildCount(), 2u);
  EXPECT_TRUE(OnAvatar().empty());
}

TEST_F(WorldReward, APopupWhoseAvatarIsDestroyedGoesWithItAndTheNextIsNew) {
  game->UIReward(avatar, 10, 10);
  // The pop-up is a child of the avatar and is destroyed with it, so it never gets back to the
  // pool and the pool stays empty.
  engine::Destroy(avatar);
  Steps(100);
  EXPECT_EQ(pool->ChildCount(), 0u);
  avatar = &world.CreateObject("Next");
  game->UIReward(avatar, 10, 10);
  EXPECT_EQ(OnAvatar().size(), 1u);
}

}  // namespace
