// The decoration reveal pop-up and the flight of a shown decoration onto the model.
#include "profile/deco_pick.h"

#include <gtest/gtest.h>

#include "core/static_manager.h"
#include "looks/deco_loader.h"
#include "looks/skin_loader.h"
#include "support/game/shop_scene.h"

namespace shop_test {
namespace {

// A seed whose decoration purchase draws two decorations of different attach points and a
// second decoration.
uint64_t SeedWithSecondDecoration() {
  for (uint64_t seed = 1;; ++seed) {
    engine::Random probe(seed);
    int d1 = probe.Range(1, StaticManager::DecoCount);
    int d2 = probe.Range(1, StaticManager::DecoCount);
    if (d1 % 5 != d2 % 5 && probe.Range(0, 5) == 0) return seed;
  }
}

TEST_F(ShopTest, RevealShowsBothDecorationsThenHandsThemToTheModelAndGoes) {
  scene.SetSlot(1, true, 4);
  scene.Select(1, true);
  scene.SetGold(200);
  shop.pickDecoZombie();
  scene.world.Rng().Seed(SeedWithSecondDecoration());
  scene.Confirm();
  int d1 = scene.Slot("Deco", 1, true), d2 = scene.Slot("DecoB", 1, true);
  ASSERT_GT(d2, 0);
  auto picks = scene.ui->WindowPanel->GetComponentsInChildren<DecoPick>(true);
  ASSERT_EQ(picks.size(), 1u);
  DecoPick& pick = *picks[0];
  EXPECT_EQ(pick.gameObject().LocalPosition(), (engine::Vec3{-200, 0, -10}));
  ASSERT_TRUE(pick.go && pick.go2);
  EXPECT_EQ(pick.go->LocalPosition(), (engine::Vec3{0, 100, -250}));
  EXPECT_EQ(pick.go2->LocalPosition(), (engine::Vec3{0, -100, -250}));
  EXPECT_EQ(pick.go->LocalScale(), (engine::Vec3{350, 350, 350}));
  EXPECT_EQ(pick.go->Layer(), 5);
  // The pop-up flies to the model of the last rebuild, which already wears both.
  DecoLoader* model = scene.characters->LobyZombie->Skin->GetComponentInChildren<DecoLoader>();
  ASSERT_TRUE(model);
  EXPECT_EQ(pick.skin.Get(), model);
  engine::Ref<engine::GameObject> first = pick.go, second = pick.go2;
  engine::Ref<engine::GameObject> popup = &pick.gameObject();
  scene.Run(0.2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Parent(), model->AttachPoint(static_cast<DecoType>(d1 % 5)));
  EXPECT_EQ(second->Parent(), model->AttachPoint(static_cast<DecoType>(d2 % 5)));
  EXPECT_TRUE(first->GetComponent<UIDecoPos>());
  EXPECT_TRUE(second->GetComponent<UIDecoPos>());
  EXPECT_TRUE(popup);
  scene.Run(1.3);
  EXPECT_FALSE(popup);
  EXPECT_TRUE(first && second);  // already on the model
}

TEST_F(ShopTest, FlightPausesThenMovesAStepAtATimeAndVanishesAfterLanding) {
  engine::GameObject& point = scene.world.CreateObject("AttachPoint");
  engine::GameObject& shown = scene.world.CreateObject("Shown", &point);
  Deco& pose = shown.AddComponent<Deco>();
  pose.Pos = {0, 0, 0};
  pose.Scale = {1, 1, 1};
  shown.SetLocalPosition({1, 0, 0});
  shown.SetLocalScale({2, 2, 2});
  engine::Ref<engine::GameObject> flying = &shown;
  shown.AddComponent<UIDecoPos>();
  scene.Run(0.9);
  EXPECT_EQ(shown.LocalPosition(), (engine::Vec3{1, 0, 0}));
  // 2 x the physics step per step: 1 unit takes 25 steps, half a second.
  scene.Run(0.3);
  float x = shown.LocalPosition().x;
  EXPECT_LT(x, 1.0f);
  EXPECT_GT(x, 0.0f);
  scene.Run(0.4);
  EXPECT_EQ(shown.LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(flying);
  scene.Run(0.6);
  EXPECT_FALSE(flying);
}

}  // namespace
}  // namespace shop_test
