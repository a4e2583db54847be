/*
 * Checks how choosing a character slot reaches the current slot in info, the saved setting, the
 * label and the skin under the lobby model. Each test builds its own LookScene, fills slots with
 * SetSlot where it needs them, and then calls an arrow handler or SelectSlot. The results are
 * mostly read straight after the call, without stepping the world. Only the animation test runs
 * time, and it holds the loaders by Ref because a later selection destroys the old skin.
 */
#include <gtest/gtest.h>

#include <string>

#include "looks/deco.h"
#include "looks/deco_loader.h"
#include "looks/look_layer.h"
#include "support/game/look_scene.h"

using look_test::LookScene;

namespace {

// The skin is the first child of the model's root, with a zombie's badge behind it. An empty name
// means that nothing has been built there.
std::string ShownSkin(const look_test::LobbyModel& model) {
  engine::GameObject* skin = model.Skin().Child(0);
  return skin ? skin->Name() : "";
}

// One press of an arrow: the slot before it, the slot expected after it and the skin then shown.
// Slots run from 1 to 20 and wrap, so left from 1 gives 20. An unsaved slot shows Skin 1 if it is
// slot 1, otherwise Skin 0.
struct ArrowCase {
  const char* handler;
  bool zombie;
  int from;
  int to;
  int character;  // saved in the slot reached; -1 leaves it unsaved (slot 1: 1, others: empty)
  const char* shown;
};

}  // namespace

TEST(CharacterArrows, StepWrapSaveLabelAndShowTheSlotsSkin) {
  const ArrowCase cases[] = {
      {"LobyHuman_Left", false, 1, 20, 449, "Skin 449"}, {"LobyHuman_Right", false, 20, 1, -1, "Skin 1"},
      {"LobyHuman_Right", false, 2, 3, -1, "Skin 0"},    {"LobyHuman_Left", false, 3, 2, 2, "Skin 2"},
      {"LobyZombie_Left", true, 1, 20, 1, "Skin 1"},     {"LobyZombie_Right", true, 20, 1, -1, "Skin 1"},
      {"LobyZombie_Right", true, 2, 3, -1, "Skin 0"},    {"LobyZombie_Left", true, 7, 6, 1, "Skin 1"},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " from " + std::to_string(c.from));
    LookScene s;
    // The character goes into the slot to be reached, not the one left, so the skin shown also
    // proves where the step landed.
    if (c.character >= 0) s.SetSlot(c.to, c.zombie, c.character);
    (c.zombie ? s.info.CurruntZombieSkinSlot : s.info.CurruntHumanSkinSlot) = c.from;
    ASSERT_TRUE(s.characters.CallMethod(c.handler)) << "the buttons call the handlers by name";
    EXPECT_EQ(c.zombie ? s.info.CurruntZombieSkinSlot : s.info.CurruntHumanSkinSlot, c.to);
    EXPECT_EQ(s.store.GetInt(c.zombie ? "SelectZombieSlot" : "SelectHumanSlot", -1), c.to);
    EXPECT_FALSE(s.store.HasKey(c.zombie ? "SelectHumanSlot" : "SelectZombieSlot"));
    EXPECT_EQ(s.Label(c.zombie), std::to_string(c.to) + " / 20");
    EXPECT_EQ(s.Label(!c.zombie), "") << "the other side is left alone";
    EXPECT_EQ(ShownSkin(c.zombie ? s.zombieModel : s.humanModel), c.shown);
    EXPECT_EQ(ShownSkin(c.zombie ? s.humanModel : s.zombieModel), "");
  }
}

TEST(CharacterSelect, SelectSlotFollowsTheSlotWithoutSavingIt) {
  LookScene s;
  // Skin 2 with decoration 12. The attach point is the number modulo 5, and 12 % 5 = 2 is the left
  // hand, where the last check looks.
  s.SetSlot(4, false, 2, 12);
  DecoLoader* d = s.characters.SelectSlot(4, false, true);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(&d->gameObject(), s.humanModel.Skin().Child(0)) << "returns the new lobby skin's loader";
  EXPECT_EQ(d->gameObject().Name(), "Skin 2");
  EXPECT_EQ(s.info.CurruntHumanSkinSlot, 4);
  EXPECT_EQ(s.Label(false), "4 / 20");
  EXPECT_FALSE(s.store.HasKey("SelectHumanSlot"));
  EXPECT_EQ(d->LeftHand->ChildCount(), 1u) << "with the slot's decoration";
}

TEST(CharacterSelect, TheAnimatorGetsTheSkinsOwnRigElseTheDefault) {
  LookScene s;
  s.SetSlot(2, false, 2);  // skin 2 brings its own rig
  DecoLoader* own = s.characters.SelectSlot(2, false, true);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->avatar);
  EXPECT_EQ(s.humanModel.animator->rig, own->avatar);
  s.characters.SelectSlot(1, false, true);
  EXPECT_EQ(s.humanModel.animator->rig.Get(), &s.defaultRig);
  // Calling the loader directly leaves the animator without a rig, so SelectSlot has to assign one
  // after the skin is loaded, not before.
  s.humanModel.loader->SkinLoad(1, false, true);
  EXPECT_FALSE(s.humanModel.animator->rig) << "loading a skin takes the rig away first";
}

TEST(CharacterSelect, AnAnimatedModelMovesItsAttachPointsWithTheirDecorations) {
  LookScene s;
  s.SetSlot(1, false, 1, 12);  // decoration 12 on the left hand
  s.SetSlot(2, false, 2);
  // This first showing has to be over before the skin under test is selected, or it could replace
  // that skin midway.
  s.world.RunFor(1);  // the profile loads and the lobby shows its saved slots
  s.humanModel.animator->SetController(animation::LibraryOf(s.world).FindController("Human"));
  engine::Ref<DecoLoader> d = s.characters.SelectSlot(1, false, true);
  ASSERT_TRUE(d);
  // Read before the world steps, while the animator has not yet moved the hand. The Ref is tested
  // again after the run to show that the skin was not rebuilt meanwhile.
  const engine::Vec3 rest = d->LeftHand->LocalPosition();
  s.humanModel.animator->SetFloat("Speed", 1);  // runs: the hands swing
  s.world.RunFor(0.15);
  ASSERT_TRUE(d);
  EXPECT_EQ(s.humanModel.animator->CurrentState(), "Run");
  EXPECT_GT(engine::Vec3::Distance(d->LeftHand->LocalPosition(), rest), 0.05f);
  EXPECT_EQ(d->LeftHand->ChildCount(), 1u) << "the decoration rides on its attach point";

  // The next skin is driven from its own attach points, not from the old skin's pose.
  engine::Ref<DecoLoader> next = s.characters.SelectSlot(2, false, true);
  ASSERT_TRUE(next);
  const engine::Vec3 nextRest = next->LeftHand->LocalPosition();
  s.humanModel.animator->SetFloat("Speed", 0);
  s.world.RunFor(3);
  ASSERT_TRUE(next);
  EXPECT_FALSE(d) << "the old skin is gone";
  EXPECT_EQ(s.humanModel.animator->CurrentState(), "Idle");
  EXPECT_LT(engine::Vec3::Distance(next->LeftHand->LocalPosition(), nextRest), 0.02f)
      << "idle keeps the hands near rest";
}

TEST(CharacterSelect, TheZombieModelCarriesOneBadgeOfTheSlotsGrade) {
  LookScene s;
  // The last argument is the grade, 3. Slot 1 stays unsaved and so stands for grade 0.
  s.SetSlot(5, true, 1, 0, 0, 3);
  s.characters.SelectSlot(1, true, true);
  engine::GameObject& root = s.zombieModel.Skin();
  ASSERT_EQ(root.ChildCount(), 2u) << "skin and badge";
  EXPECT_EQ(root.Child(1)->Name(), "0") << "grade 0 has a badge too";
  s.characters.SelectSlot(5, true, true);
  ASSERT_EQ(root.ChildCount(), 2u) << "the rebuild replaced the badge";
  EXPECT_EQ(root.Child(1)->Name(), "3");
  EXPECT_EQ(root.Child(1)->Layer(), kInterfaceModelLayer);
  EXPECT_EQ(root.Child(1)->Child(0)->Layer(), kInterfaceModelLayer);
  EXPECT_EQ(s.humanModel.Skin().ChildCount(), 0u);
  s.characters.SelectSlot(1, false, true);
  EXPECT_EQ(s.humanModel.Skin().ChildCount(), 1u) << "survivors have no badge";
}

TEST(CharacterSelect, SkinBadgeAndDecorationsSitOnTheModelWhereverItStands) {
  LookScene s;
  s.SetSlot(1, true, 1, 12, 0, 3);
  engine::GameObject& root = s.zombieModel.Skin();
  // Moved off the origin before the skin is built, so a part placed in world space instead of
  // under the model would show up near x = 0.
  root.SetPosition({5, 0, 0});
  DecoLoader* d = s.characters.SelectSlot(1, true, true);
  ASSERT_NE(d, nullptr);
  s.zombieModel.turn->gameObject().SetLocalScale(engine::Vec3::One());  // the turn starts from nothing
  ASSERT_EQ(root.ChildCount(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(root.Child(i)->Position().x, 5, 1e-4) << root.Child(i)->Name();
  ASSERT_EQ(d->LeftHand->ChildCount(), 1u);
  const engine::GameObject& deco = *d->LeftHand->Child(0);
  const Deco& pose = *deco.GetComponent<Deco>();
  EXPECT_NEAR(deco.LocalPosition().x, pose.Pos.x, 1e-4);
  EXPECT_NEAR(deco.Position().x, d->LeftHand->TransformPoint(pose.Pos).x, 1e-4);
}

TEST(CharacterSelect, TheTurnReplaysFromItsStartAfterTheDelay) {
  for (bool tween : {true, false}) {
    SCOPED_TRACE(tween);
    LookScene s;
    // Set partway on purpose: a factor of 0 afterwards can then only come from a restart.
    s.zombieModel.turn->SetFactor(0.6f);
    s.characters.SelectSlot(1, true, tween);
    EXPECT_EQ(s.zombieModel.turn->Factor(), 0.0f);
    EXPECT_FLOAT_EQ(s.zombieModel.turn->delay, tween ? 1.0f : 2.2f);
    EXPECT_TRUE(s.zombieModel.turn->IsPlaying());
    EXPECT_FALSE(s.humanModel.turn->IsPlaying());
  }
}

TEST(CharacterSelect, WithoutLobbyModelsOnlyTheSelectionIsKept) {
  LookScene s;
  // With no model there is nothing to build, so the result is null, yet the slot and its label
  // must still change.
  s.characters.LobyHuman = nullptr;
  EXPECT_EQ(s.characters.SelectSlot(6, false, true), nullptr);
  EXPECT_EQ(s.info.CurruntHumanSkinSlot, 6);
  EXPECT_EQ(s.Label(false), "6 / 20");
}
