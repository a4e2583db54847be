// What the world's effects give the 3D view: camera-facing particles for the burning and the
// smoke areas, hits, the zombie's speed-up and emoticons (with the emoticon's face as a label), for as long as the
// effect is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "characters/combat_resources.h"
#include "core/main_manager.h"
#include "platform/render.h"
#include "world/effect_lifetimes.h"
#include "world/effect_pool.h"
#include "world/item_resources.h"
#include "world/thrown_items.h"

namespace {

using engine::Vec3;

class EffectView : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefabs must be registered before a test loads them by path or takes them from an empty
    // pool.
    RegisterItemResources(world);
    RegisterCombatResources(world);
    for (int em = 1; em <= 4; ++em) RegisterEmoticonResource(world, em);
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->GC_HitEff = &world.CreateObject("GC_HitEff");
    hub->GC_Emo = &world.CreateObject("GC_Emo");
    hub->L_ActiveItem = &world.CreateObject("L_ActiveItem");
    avatar = &world.CreateObject("Avatar");
    avatar->SetPosition({-2, 0, 0});
    view.position = {0, 1, -9};
  }
  // Places an area in the world under L_ActiveItem, independent of the avatar.
  engine::GameObject* Area(const char* path, Vec3 at) {
    return world.Instantiate(*world.LoadPrefab(path), at, engine::Quat::Identity(), hub->L_ActiveItem.Get());
  }
  engine::GameObject* Hit() {
    engine::GameObject* effect = TakeFromPool(hub->GC_HitEff.Get(), *avatar, kHitEffectPath);
    // Set on each take, because a reused effect may have been parked at another place.
    effect->SetPosition(avatar->Position() + Vec3{0, 1.2f, 0});
    effect->GetComponent<Effect_GCTimer>()->setGC(hub->GC_HitEff.Get(), 1.5f);
    return effect;
  }
  engine::GameObject* Emo(int number) {
    engine::GameObject* emo = TakeNamedFromPool(hub->GC_Emo.Get(), *avatar, kEmoticonPrefix, number, PoolPick::Last);
    emo->SetLocalPosition({0, 2, 0});
    return emo;
  }
  // The items drawn for the object and everything below it.
  std::vector<render::DrawItem> ItemsOf(const engine::GameObject* effect) {
    std::vector<render::DrawItem> out;
    // Walks from the component that produced the item up through its parents and keeps the item if
    // the effect is among them. The break is needed because the item has been moved out.
    for (render::DrawItem& item : render::BuildDrawList(world, view).items)
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->Parent())
        if (o == effect) {
          out.push_back(std::move(item));
          break;
        }
    return out;
  }
  // Counts billboards without text. An emoticon's face is left out this way, but its disc has no
  // text and is counted.
  static size_t Particles(const std::vector<render::DrawItem>& items) {
    size_t n = 0;
    for (const auto& item : items) n += item.kind == render::DrawItem::Kind::Billboard && item.text.empty();
    return n;
  }

  engine::World world;
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  engine::GameObject* avatar = nullptr;
  render::View view;  // in front of the play plane, looking at it
};

enum class Tint { Warm, Grey, Any };  // warm: red above green above blue on average

// The limits for one kind of effect. Rows are matched by index with the effects array in the test.
struct ShownCase {
  const char* what;
  size_t leastParticles;
  float reach;  // how far from the effect's place its particles may go
  Tint tint;
};

TEST_F(EffectView, EveryEffectGivesCameraFacingParticlesAroundItsPlace) {
  const ShownCase cases[] = {
      {"fire area", 20, 2.5f, Tint::Warm}, {"smoke area", 10, 4, Tint::Grey},    {"hit", 8, 1, Tint::Warm},
      {"emoticon", 2, 1.5f, Tint::Any},    {"zombie speed-up", 3, 2, Tint::Any},
  };
  // The order has to follow the table above, since entry i is checked against case i.
  engine::GameObject* effects[] = {Area(kFireAreaPath, {2, 0, 0}), Area(kSmokeAreaPath, {0, 0.5f, -1.6f}), Hit(),
                                   Emo(1), world.Instantiate(*world.LoadPrefab(kZombieSpeedUpEffectPath), avatar)};
  world.RunFor(0.1);  // a hit's burst is out; the areas have filled in
  // The areas' emitters must already be running at this point, long before the particles are
  // counted.
  for (engine::GameObject* area : {effects[0], effects[1]})
    for (render::ParticleEmitter* spray : area->GetComponentsInChildren<render::ParticleEmitter>())
      EXPECT_TRUE(spray->Emitting());
  world.RunFor(3);
  // The first hit and emoticon are over after 3 s, so the short effects are started afresh, while
  // the areas are checked at an age of about 3.2 s.
  effects[2] = Hit();
  effects[3] = Emo(2);
  effects[4] = world.Instantiate(*world.LoadPrefab(kZombieSpeedUpEffectPath), avatar);
  world.RunFor(0.1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ShownCase& c = cases[i];
    SCOPED_TRACE(c.what);
    std::vector<render::DrawItem> items = ItemsOf(effects[i]);
    EXPECT_GE(Particles(items), c.leastParticles);
    // Adds up the colours of the effect's items. Comparing sums gives the same order as comparing
    // averages, so no division is needed.
    render::Color sum{0, 0, 0, 0};
    for (const auto& item : items) {
      EXPECT_EQ(item.kind, render::DrawItem::Kind::Billboard);
      EXPECT_LT(Vec3::Distance(item.world.Origin(), effects[i]->Position()), c.reach);
      sum = {sum.r + item.color.r, sum.g + item.color.g, sum.b + item.color.b, 0};
    }
    float n = static_cast<float>(items.size());
    if (c.tint == Tint::Warm) {
      EXPECT_TRUE(sum.r > sum.g && sum.g > sum.b);
    } else if (c.tint == Tint::Grey) {
      // The sums may differ by 0.1 for each item: with 10 items, red and green may be up to 1
      // apart in total.
      EXPECT_TRUE(std::abs(sum.r - sum.g) < 0.1f * n && std::abs(sum.g - sum.b) < 0.1f * n);
    }
  }
}

TEST_F(EffectView, TheAreasBurnAndSmokeUntilTheyEnd) {
  engine::GameObject* fire = Area(kFireAreaPath, {2, 0, 0});
  engine::GameObject* smoke = Area(kSmokeAreaPath, {0, 0.5f, -1.6f});
  // Late in the fire's life but before its end, so an area that stopped emitting early would have
  // too few particles.
  world.RunFor(4.5);
  EXPECT_GE(Particles(ItemsOf(fire)), 25u);
  EXPECT_GE(Particles(ItemsOf(smoke)), 15u);
  // Flames rise: on average above the area's floor.
  float height = 0;
  std::vector<render::DrawItem> flames = ItemsOf(fire);
  for (const auto& item : flames) height += item.world.Origin().y;
  // The fire stands at y = 0, so the average height is measured straight from its floor.
  EXPECT_GT(height / static_cast<float>(flames.size()), 0.3f);
  // The area destroys itself, so the check after its end needs a Ref and not the raw pointer.
  engine::Ref<engine::GameObject> fireRef = fire;
  world.RunFor(1);  // the fire area's lifetime is over
  EXPECT_FALSE(fireRef);
  // If the smoke's items are as many as the whole draw list, nothing of the fire is still being
  // drawn.
  EXPECT_EQ(ItemsOf(smoke).size(), render::BuildDrawList(world, view).items.size()) << "only the smoke is left";
}

TEST_F(EffectView, AHitBurstsOnceAndAParkedOneShowsNothingUntilItIsTakenAgain) {
  engine::GameObject* hit = Hit();
  world.RunFor(0.1);
  EXPECT_GE(Particles(ItemsOf(hit)), 8u);
  // At 1.0 s the burst has faded although the effect is still on the avatar; it is parked at 1.5
  // s, which the next run passes.
  world.RunFor(0.9);
  EXPECT_EQ(Particles(ItemsOf(hit)), 0u) << "a burst, not a stream";
  world.RunFor(0.6);
  ASSERT_EQ(hit->Parent(), hub->GC_HitEff.Get());
  EXPECT_TRUE(ItemsOf(hit).empty());
  // The same object has to come back, so the burst below proves that the particles restart on
  // reuse.
  EXPECT_EQ(Hit(), hit);
  world.RunFor(0.1);
  EXPECT_GE(Particles(ItemsOf(hit)), 8u) << "taken again, it bursts again";
}

TEST_F(EffectView, AnEmoticonShowsItsFaceAboveTheAvatarWhileItIsOut) {
  std::vector<std::string> faces;
  for (int em = 1; em <= 4; ++em) {
    engine::GameObject* emo = Emo(em);
    world.RunFor(0.2);
    std::vector<render::DrawItem> items = ItemsOf(emo);
    // Both point into items, which lasts for one round. The text is therefore copied into faces
    // before the round ends.
    const render::DrawItem* face = nullptr;
    const render::DrawItem* disc = nullptr;
    for (const auto& item : items) {
      if (!item.text.empty())
        face = &item;
      else if (item.source == emo->GetComponent<render::Billboard>())
        disc = &item;
    }
    ASSERT_NE(face, nullptr) << em;
    ASSERT_NE(disc, nullptr) << em;
    EXPECT_TRUE(disc->round);
    // Emo puts the emoticon 2 units above the avatar, and the face has to sit at that same height.
    EXPECT_NEAR(face->world.Origin().y, avatar->Position().y + 2, 0.01f);
    EXPECT_LT(face->depth, disc->depth) << "the face is drawn over its disc";
    faces.push_back(face->text);
  }
  for (size_t i = 1; i < faces.size(); ++i) EXPECT_NE(faces[i], faces[0]) << "each number has its own face";
  // The emoticon carries its number as its name, so the first one can be found below the avatar
  // while it is still out.
  engine::GameObject* first = avatar->Find("1");
  ASSERT_NE(first, nullptr);
  // The first emoticon has by now been out longer than its showing. It is parked and not
  // destroyed, so the pointer may still be read.
  world.RunFor(2.5);
  EXPECT_EQ(first->Parent(), hub->GC_Emo.Get());
  EXPECT_TRUE(ItemsOf(first).empty());
}

}  // namespace
