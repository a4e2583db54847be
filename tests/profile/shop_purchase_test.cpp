// Character and decoration purchases through the shop buttons and their dialogs.
#include <gtest/gtest.h>

#include "core/static_manager.h"
#include "looks/skin_loader.h"
#include "support/game/shop_scene.h"

namespace shop_test {
namespace {

// Presses the shop's character and decoration buttons with chosen gold and slots, then checks the
// dialog that opens and, after a confirm, the gold, the slot keys, the sounds and the lobby model.
// Parameter tables drive the single purchases and the decoration refusals through the shared
// ShopTest fixture. Each test sets the slot, the selection and the gold before pressing, since the
// shop acts on the selected slot. The last test opens two dialogs at once to show that the gold is
// checked again at the confirm.
struct PurchaseCase {
  const char* name;
  bool zombie;
  bool decoration;
  int gold;
  const char* dialogKey;  // the dialog the button opens
};

class PurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Each side has its own entry point, so the press goes through the same method as the button of
// that side and kind.
void PressShopButton(ShopManager& shop, const PurchaseCase& c) {
  if (c.decoration)
    c.zombie ? shop.pickDecoZombie() : shop.pickDecoHuman();
  else
    c.zombie ? shop.pickzombieChar() : shop.pickhumanChar();
}

TEST_P(PurchaseTest, OpensItsDialogAndConfirmSpendsAndRewritesTheSelectedSlot) {
  const PurchaseCase& c = GetParam();
  // Character 5, decorations 7 and 9, grade 4: all nonzero, so a field that is cleared can be told
  // from one that is kept.
  scene.SetSlot(3, c.zombie, 5, 7, 9, 4);
  scene.Select(3, c.zombie);
  scene.SetGold(c.gold);
  PressShopButton(shop, c);
  ASSERT_EQ(scene.DialogText(), scene.Text(c.dialogKey));
  // The price is 200 for both kinds: 199 is refused, 200 leaves 0 and 250 leaves 50.
  bool confirmable = c.gold >= 200;
  if (!confirmable) {
    // The short-gold dialog is dismissed, not confirmed; neither the gold nor the character may
    // have changed by then.
    scene.CloseDialogs();
    EXPECT_EQ(info.getGold(), c.gold);
    EXPECT_EQ(scene.Slot("Character", 3, c.zombie), 5);
    return;
  }
  scene.Confirm();
  EXPECT_EQ(info.getGold(), c.gold - 200);
  int character = scene.Slot("Character", 3, c.zombie);
  if (c.decoration) {
    EXPECT_EQ(character, 5);
    // Only the lower bound is checked, as the draw may give 7 again. Character and grade must stay
    // as they were.
    EXPECT_GE(scene.Slot("Deco", 3, c.zombie), 1);
    EXPECT_EQ(scene.Slot("Grade", 3, c.zombie), 4);
    EXPECT_EQ(scene.PlaysOf("DecoPickSound"), 1);
  } else {
    // The count is an exclusive bound: draws run from 1 to count - 1, and 0 stands for an empty
    // slot.
    int count = c.zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
    EXPECT_GE(character, 1);
    EXPECT_LT(character, count);
    // A new character starts bare, whatever number came out.
    EXPECT_EQ(scene.Slot("Deco", 3, c.zombie), 0);
    EXPECT_EQ(scene.Slot("DecoB", 3, c.zombie), 0);
    EXPECT_EQ(scene.Slot("Grade", 3, c.zombie), 0);
    EXPECT_EQ(scene.PlaysOf("CharPickSound"), 1);
    // The effect belongs to the side that bought, so the zombie and survivor cases look at
    // different objects.
    auto& effect = c.zombie ? scene.ui->ZombiePickEff : scene.ui->HumanPickEff;
    EXPECT_EQ(effect->PlayCount(), 1);
  }
  // The lobby model of the side shows the slot's character again.
  SkinLoader* model = c.zombie ? scene.characters->LobyZombie.Get() : scene.characters->LobyHuman.Get();
  // Stops here if there is no model or skin, since the loop below dereferences both.
  ASSERT_TRUE(model && model->Skin);
  std::vector<std::string> skins;  // beside the skin, a zombie model holds its grade badge
  // rfind with position 0 matches only at the start of the name, so it works as a prefix test and
  // leaves the badge out.
  for (auto* child : model->Skin->Children())
    if (child->Name().rfind("Skin ", 0) == 0) skins.push_back(child->Name());
  // Comparing with a list of one also fails when the previous skin is still attached beside the
  // new one.
  EXPECT_EQ(skins, std::vector<std::string>{"Skin " + std::to_string(character)});
}

INSTANTIATE_TEST_SUITE_P(Shop, PurchaseTest,
                         ::testing::Values(PurchaseCase{"ZombieCharacterShort", true, false, 199, "need_coin"},
                                           PurchaseCase{"ZombieCharacter", true, false, 200, "shop_char_pick"},
                                           PurchaseCase{"HumanCharacterShort", false, false, 199, "need_coin"},
                                           PurchaseCase{"HumanCharacter", false, false, 250, "shop_char_pick"},
                                           PurchaseCase{"ZombieDecorationShort", true, true, 199, "need_coin"},
                                           PurchaseCase{"ZombieDecoration", true, true, 200, "shop_deco_pick"},
                                           PurchaseCase{"HumanDecorationShort", false, true, 199, "need_coin"},
                                           PurchaseCase{"HumanDecoration", false, true, 200, "shop_deco_pick"}),
                         [](const auto& p) { return std::string(p.param.name); });

// One press of the decoration button and the dialog it must give; some rows are accepted, to mark
// where a refusal ends.
struct DecorationRefusal {
  const char* name;
  bool zombie;
  int character;
  int gold;
  const char* dialogKey;
};

class DecorationRefusalTest : public ShopTest, public ::testing::WithParamInterface<DecorationRefusal> {};

TEST_P(DecorationRefusalTest, ChecksTheCharacterOfTheSelectedSlot) {
  const DecorationRefusal& c = GetParam();
  scene.SetSlot(2, c.zombie, c.character);
  scene.Select(2, c.zombie);
  scene.SetGold(c.gold);
  c.zombie ? shop.pickDecoZombie() : shop.pickDecoHuman();
  EXPECT_EQ(scene.DialogText(), scene.Text(c.dialogKey));
  // A press gives one answer only, even when several reasons to refuse hold at once.
  EXPECT_EQ(scene.Dialogs().size(), 1u);
}

// The rows fix the order of the checks. Survivor 27 with no gold gets the undecoratable dialog,
// not the one for gold; an empty slot with 100 gold gets the one for gold, so emptiness is tested
// last. Survivors 27, 29 and 31 are refused and 32 is not, while zombie 29 is accepted because the
// rule applies to survivors alone.
INSTANTIATE_TEST_SUITE_P(Shop, DecorationRefusalTest,
                         ::testing::Values(
                             // Refused before the gold is looked at.
                             DecorationRefusal{"HumanUndecoratableFirst", false, 27, 0, "shop_deco_dont_pick"},
                             DecorationRefusal{"HumanUndecoratable", false, 29, 500, "shop_deco_dont_pick"},
                             DecorationRefusal{"HumanUndecoratableLast", false, 31, 500, "shop_deco_dont_pick"},
                             DecorationRefusal{"HumanAfterUndecoratable", false, 32, 500, "shop_deco_pick"},
                             DecorationRefusal{"ZombieSameNumberIsDecoratable", true, 29, 500, "shop_deco_pick"},
                             DecorationRefusal{"HumanEmptySlot", false, 0, 500, "not_skin"},
                             DecorationRefusal{"ZombieEmptySlot", true, 0, 500, "not_skin"},
                             DecorationRefusal{"EmptySlotShortGold", true, 0, 100, "need_coin"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShopTest, TwoDialogsOpenedForOnePriceSpendItOnce) {
  for (bool decoration : {false, true}) {
    SCOPED_TRACE(decoration ? "decoration" : "character");
    scene.SetSlot(1, true, 4);
    scene.Select(1, true);
    scene.SetGold(300);
    // Both dialogs open while the 300 gold still covers the price, so both offer the purchase.
    for (int i = 0; i < 2; ++i) decoration ? shop.pickDecoZombie() : shop.pickzombieChar();
    ASSERT_EQ(scene.Dialogs().size(), 2u);
    scene.Confirm();
    EXPECT_EQ(info.getGold(), 100);
    // The first confirm left 100, below the price of 200, so this one must spend nothing and open
    // the short-gold dialog instead.
    scene.Confirm();
    EXPECT_EQ(info.getGold(), 100);
    EXPECT_EQ(scene.DialogText(), scene.Text("need_coin"));
    // Clears what is left, or the next pass would count more than two dialogs.
    scene.CloseDialogs();
  }
}

}  // namespace
}  // namespace shop_test
