/*
 * Builds character looks in a small scene and checks the object tree that results. SkinLoad puts a
 * numbered skin under a model and returns its DecoLoader, whose attach points receive the
 * decorations; SelectSlot does both from a stored slot. Models keep their skin between calls, so
 * each test or table case makes its own LookScene. Where destruction matters, the world is stepped
 * before references or scene roots are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "looks/look_layer.h"
#include "looks/look_resources.h"
#include "support/game/look_scene.h"

using look_test::LookScene;

namespace {

// The tolerance is absolute. Near 100 neighbouring floats lie about 7.6e-6 apart, so there it
// allows a difference of one step only.
void ExpectNear(engine::Vec3 got, engine::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// The name of an object's only child, else how many children it has.
std::string ChildName(const engine::GameObject& o) {
  // One comparison thus checks number and name together: "count 0" means empty, and a leftover
  // beside the new child gives "count 2" instead of its name.
  return o.ChildCount() == 1 ? o.Child(0)->Name() : "count " + std::to_string(o.ChildCount());
}

}  // namespace

TEST(SkinLoad, ASwapLeavesExactlyOneSkinAndTheOldOneIsDestroyed) {
  LookScene s;
  // A Ref turns false once its object is destroyed, so it can be tested after the step, where a
  // plain pointer would dangle.
  engine::Ref<engine::GameObject> first = &s.humanModel.loader->SkinLoad(1, false, false)->gameObject();
  DecoLoader* second = s.humanModel.loader->SkinLoad(2, false, false);
  ASSERT_NE(second, nullptr);
  // Checked before any step: the old skin must leave its parent within the call, not at the end of
  // the frame.
  EXPECT_EQ(ChildName(s.humanModel.Skin()), "Skin 2");
  ExpectNear(second->gameObject().LocalPosition(), {0, 0, 0});
  s.world.Step(engine::World::kHeadlessFrame);
  EXPECT_FALSE(first) << "the previous skin is destroyed";
  EXPECT_EQ(ChildName(s.humanModel.Skin()), "Skin 2");
}

TEST(SkinLoad, NumbersAboveTheSidesCountFallBackToSkinOne) {
  struct Case {
    int skin;
    bool zombie;
    const char* path;
  };
  // Each side has its own limit: 449 is still loaded for a human and 450 is not, while 157 is
  // already too high for a zombie. Number 0 is a skin like the others and does not fall back.
  for (const Case& c : {Case{500, false, "Skin 1"}, Case{449, false, "Skin 449"}, Case{450, false, "Skin 1"},
                        Case{0, false, "Skin 0"}, Case{157, true, "Skin 1"}, Case{0, true, "Skin 0"}}) {
    SCOPED_TRACE(c.skin);
    LookScene s;
    auto& model = c.zombie ? s.zombieModel : s.humanModel;
    ASSERT_NE(model.loader->SkinLoad(c.skin, c.zombie, false), nullptr);
    EXPECT_EQ(ChildName(model.Skin()), c.path);
  }
}

TEST(DecoLoad, DecorationsSitOnTheirAttachPointsWithTheirPoses) {
  LookScene s;
  // Human slot 1 with skin 1, first decoration 12 and second decoration 30.
  s.SetSlot(1, false, 1, 12, 30);
  DecoLoader* d = s.characters.SelectSlot(1, false, true);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(ChildName(*d->LeftHand), "Deco 12");
  engine::GameObject& hand = *d->LeftHand->Child(0);
  ExpectNear(hand.LocalPosition(), {0.1f, 0.2f, 0.3f});
  EXPECT_LT(engine::Quat::Angle(hand.LocalRotation(), engine::Quat::Euler(10, 20, 30)), 0.1f);
  ExpectNear(hand.LocalScale(), {2, 2, 2});
  ASSERT_EQ(ChildName(*d->Spine), "Deco 30") << "the second decoration keeps the first";
  EXPECT_LT(engine::Quat::Angle(d->Spine->Child(0)->LocalRotation(), engine::Quat::Euler(0, 90, 0)), 0.1f);
  EXPECT_EQ(d->Head->ChildCount() + d->Hip->ChildCount() + d->RightHand->ChildCount(), 0u);

  // No step follows, so the old decorations must be off their attach points when the call returns.
  d->DecoLoad(40, false, false, false);
  EXPECT_EQ(d->LeftHand->ChildCount() + d->Spine->ChildCount(), 0u) << "a first decoration clears the others";
  EXPECT_EQ(ChildName(*d->RightHand), "Deco 40");
}

// Zero differs by place: as the first number it asks for the head piece if the skin needs one, as
// the second it adds nothing. So {2, 12, 0} leaves the head empty although its second number is 0.
TEST(DecoLoad, TheHeadPieceShowsOnlyOnSkinsThatNeedItWhileTheFirstDecorationIsZero) {
  struct Case {
    int skin, deco, decoB;
    const char* head;  // what the head carries
    const char* leftHand;
  };
  const Case cases[] = {
      {2, 0, 0, "Deco 0", "count 0"},    // needs a head piece, no decoration: the head piece
      {2, 12, 0, "count 0", "Deco 12"},  // decoration 12 takes the head piece's place
      {2, 0, 12, "Deco 0", "Deco 12"},   // the second decoration keeps the head piece
      {1, 0, 0, "count 0", "count 0"},   // a skin that needs none shows nothing
      {1, -3, 0, "count 0", "count 0"},  // negative numbers add nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.skin) + " " + std::to_string(c.deco) + " " + std::to_string(c.decoB));
    LookScene s;
    s.SetSlot(3, false, c.skin, c.deco, c.decoB);
    DecoLoader* d = s.characters.SelectSlot(3, false, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ChildName(*d->Head), c.head);
    EXPECT_EQ(ChildName(*d->LeftHand), c.leftHand);
  }
}

// The tree is skin, armature, attach point, decoration, decoration's child. A layer change reaches
// one level down, so it is applied once to the skin and once to the decoration, and the attach
// points between them keep 0.
TEST(LookLayers, LobbyModelsMoveThemselvesAndTheirDirectChildrenOnly) {
  LookScene s;
  s.SetSlot(1, false, 1, 12);
  DecoLoader* d = s.characters.SelectSlot(1, false, true);
  ASSERT_NE(d, nullptr);
  engine::GameObject& skin = d->gameObject();
  EXPECT_EQ(skin.Layer(), kInterfaceModelLayer);
  engine::GameObject& armature = *d->Head->Parent();
  EXPECT_EQ(armature.Parent(), &skin);
  EXPECT_EQ(armature.Layer(), kInterfaceModelLayer);
  EXPECT_EQ(d->Head->Layer(), 0) << "the attach points are grandchildren: they keep their layer";
  EXPECT_EQ(d->LeftHand->Layer(), 0);
  engine::GameObject& deco = *d->LeftHand->Child(0);
  EXPECT_EQ(deco.Layer(), kInterfaceModelLayer);
  EXPECT_EQ(deco.Child(0)->Layer(), kInterfaceModelLayer);

  // The same skin and decoration, loaded directly with every flag false instead of through
  // SelectSlot.
  DecoLoader* avatarLook = s.humanModel.loader->SkinLoad(1, false, false);
  avatarLook->DecoLoad(12, false, false, false);
  EXPECT_EQ(avatarLook->gameObject().Layer(), 0) << "avatars keep the resources' layers";
  EXPECT_EQ(avatarLook->Head->Parent()->Layer(), 0);
  EXPECT_EQ(avatarLook->LeftHand->Child(0)->Layer(), 0);
}

TEST(LookMissing, MissingResourcesAddNothingAndLeaveNothingBehind) {
  LookScene s;
  s.SetSlot(1, false, 7, 99);  // no skin 7
  // Gives the model a skin first, so that the failed selection has something to remove and an
  // animator to put back to the default rig.
  s.humanModel.loader->SkinLoad(1, false, true);
  EXPECT_EQ(s.characters.SelectSlot(1, false, false), nullptr);
  EXPECT_EQ(s.humanModel.Skin().ChildCount(), 0u) << "the previous skin is gone all the same";
  EXPECT_EQ(s.humanModel.animator->rig.Get(), &s.defaultRig);
  EXPECT_TRUE(s.humanModel.turn->IsPlaying());

  // Unlike a missing skin, a missing decoration or badge does not fail the selection: the loader
  // is still returned.
  s.SetSlot(2, true, 1, 99, 0, 9);  // no decoration 99, no badge 9
  DecoLoader* d = s.characters.SelectSlot(2, true, true);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(s.zombieModel.Skin().ChildCount(), 1u) << "the skin alone";
  // Lets earlier destructions finish, so that the count of roots is a steady baseline for the
  // check below.
  s.world.Step(engine::World::kHeadlessFrame);
  size_t roots = s.world.Roots().size();

  // A decoration without a usable attach point is not left lying in the scene.
  s.world.RegisterPrefab(DecoPath(77),
                         [](engine::GameObject& root) { root.AddComponent<Deco>().Type = static_cast<DecoType>(7); });
  // Here the prefab exists, unlike number 99, so an object is created before its type proves to
  // have no attach point. It must then be destroyed, or it would stay as a root.
  d->DecoLoad(77, false, false, true);
  s.world.Step(engine::World::kHeadlessFrame);
  EXPECT_EQ(s.world.Roots().size(), roots);
  EXPECT_EQ(s.world.Find("Deco 77"), nullptr);
}

// The pose is applied to the object at load with the raw numbers. The first frame then divides
// position and scale in the descriptor by 100, so 10 becomes 0.1 there while the object stays at
// 10. The rotation of 45 is left alone.
TEST(DecoFix, ScalesTheDescriptorOnItsFirstFrameAndKeepsTheAppliedPose) {
  LookScene s;
  DecoLoader* d = s.humanModel.loader->SkinLoad(1, false, false);
  d->DecoLoad(40, false, false, false);
  engine::GameObject& deco = *d->RightHand->Child(0);
  s.world.Step(engine::World::kHeadlessFrame);
  // A reference to the live component, not a copy, so the check after the second step sees any
  // further change.
  const Deco& pose = *deco.GetComponent<Deco>();
  ExpectNear(pose.Pos, {0.1f, 0.2f, 0.3f});
  ExpectNear(pose.Scale, {1, 1, 1});
  ExpectNear(pose.Rote, {0, 45, 0});
  ExpectNear(deco.LocalPosition(), {10, 20, 30});
  ExpectNear(deco.LocalScale(), {100, 100, 100});
  // Another scaling on this frame would turn the 1 into 0.01.
  s.world.Step(engine::World::kHeadlessFrame);
  ExpectNear(pose.Scale, {1, 1, 1});  // scaled once only
}
