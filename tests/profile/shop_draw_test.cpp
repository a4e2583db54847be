// The random draws of the shop, over many seeded purchases.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/static_manager.h"
#include "support/game/shop_scene.h"

namespace shop_test {
namespace {

// Many draws without the lobby models and the reveal pop-up, which only slow them down.
class DrawTest : public ShopTest {
 protected:
  void SetUp() override {
    scene.hub->Char = nullptr;
    scene.ui->WindowPanel = nullptr;
    scene.SetGold(1 << 30);
  }
};

TEST_F(DrawTest, CharactersAreDrawnFromOneToBelowTheSkinCountOfEachSide) {
  const uint64_t seed = 11;
  scene.world.Rng().Seed(seed);
  engine::Random probe(seed);  // the same draws: one per purchase
  for (bool zombie : {true, false}) {
    int count = zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
    for (int i = 0; i < 600; ++i) {
      shop.pickChar(zombie);
      int c = scene.Slot("Character", 1, zombie);
      ASSERT_EQ(c, probe.Range(1, count)) << zombie;
      ASSERT_GE(c, 1);
      ASSERT_LT(c, count);
    }
  }
}

TEST_F(DrawTest, SecondDecorationOnlyOnAnotherAttachPointAboutOneInFive) {
  const uint64_t seed = 23;
  scene.world.Rng().Seed(seed);
  engine::Random probe(seed);  // the same draws in the same order: d1, d2, then the 1-in-5
  int differing = 0, seconds = 0;
  for (int i = 0; i < 1000; ++i) {
    shop.pickDeco(true);
    int d1 = probe.Range(1, StaticManager::DecoCount);
    int d2 = probe.Range(1, StaticManager::DecoCount);
    bool differ = d1 % 5 != d2 % 5;  // the test decorations' attach points
    bool second = differ && probe.Range(0, 5) == 0;
    ASSERT_EQ(scene.Slot("Deco", 1, true), d1);
    ASSERT_EQ(scene.Slot("DecoB", 1, true), second ? d2 : 0);
    ASSERT_GE(std::min(d1, d2), 1);
    ASSERT_LT(std::max(d1, d2), StaticManager::DecoCount);
    differing += differ;
    seconds += second;
  }
  double rate = static_cast<double>(seconds) / differing;
  EXPECT_GT(rate, 0.16);
  EXPECT_LT(rate, 0.24);
}

}  // namespace
}  // namespace shop_test
