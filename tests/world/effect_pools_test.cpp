// Pools of short-lived objects and the lifetimes that return them: hit effects, emoticons
// and one-shot objects.
#include <gtest/gtest.h>

#include "core/main_manager.h"
#include "world/effect_lifetimes.h"
#include "world/effect_pool.h"
#include "world/item_resources.h"

namespace {

class EffectPools : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterItemResources(world);
    RegisterEmoticonResource(world, 2);
    RegisterEmoticonResource(world, 3);
    // An object made from a path is named after its last part, so this one appears as "Thing" in
    // the table below.
    world.RegisterPrefab("Test/Thing", [](engine::GameObject&) {});
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->GC_HitEff = &world.CreateObject("GC_HitEff");
    hub->GC_Emo = &world.CreateObject("GC_Emo");
    avatar = &world.CreateObject("Avatar");
  }
  // Builds by hand the state that ParkInPool leaves behind: a child of the pool that is switched
  // off.
  engine::GameObject& Parked(engine::GameObject& pool, const std::string& name) {
    engine::GameObject& o = world.CreateObject(name, &pool);
    o.SetActive(false);
    return o;
  }
  // Takes a hit effect and starts its lifetime. Without setGC a caller would not have set the 1.5
  // s after which the effect returns.
  engine::GameObject* Hit() {
    engine::GameObject* effect = TakeFromPool(hub->GC_HitEff.Get(), *avatar, kHitEffectPath);
    effect->GetComponent<Effect_GCTimer>()->setGC(hub->GC_HitEff.Get(), 1.5f);
    return effect;
  }
  // Emoticons are pooled by number: the number is the object's name in the pool and completes the
  // resource path when a new one is needed.
  engine::GameObject* Emo(int number) {
    return TakeNamedFromPool(hub->GC_Emo.Get(), *avatar, kEmoticonPrefix, number, PoolPick::Last);
  }
  static bool IsParkedIn(engine::GameObject* o, engine::GameObject* pool) {
    return o->Parent() == pool && !o->ActiveSelf();
  }

  engine::World world;
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  engine::GameObject* avatar = nullptr;
};

// One request to a pool: what is parked, what is asked for and which object should come back.
struct TakeCase {
  const char* what;
  bool named;
  std::vector<std::string> parked;
  int number;        // the wanted number, for named pools
  int expectReused;  // index into `parked`, or -1: created from the resource
  const char* expectName;
  PoolPick pick = PoolPick::First;  // for named pools
};

TEST_F(EffectPools, TakingPrefersTheRightParkedObjectAndCreatesWhenNoneFits) {
  // With "3", "2", "3" parked and 3 wanted, First gives index 0 and Last gives index 2. With just
  // "2" parked nothing fits, and a new "3" is made.
  const TakeCase cases[] = {
      {"first child, empty pool", false, {}, 0, -1, "Thing"},
      {"first child of two", false, {"a", "b"}, 0, 0, "a"},
      {"named child among others", true, {"2", "3"}, 3, 1, "3"},
      {"no child of that name", true, {"2"}, 3, -1, "3"},
      {"the first of two of that name", true, {"3", "2", "3"}, 3, 0, "3", PoolPick::First},
      {"the last of two of that name", true, {"3", "2", "3"}, 3, 2, "3", PoolPick::Last},
  };
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject& pool = world.CreateObject("Pool");
    std::vector<engine::GameObject*> parked;
    for (auto& name : c.parked) parked.push_back(&Parked(pool, name));
    engine::GameObject* taken = c.named ? TakeNamedFromPool(&pool, *avatar, kEmoticonPrefix, c.number, c.pick)
                                        : TakeFromPool(&pool, *avatar, "Test/Thing");
    ASSERT_NE(taken, nullptr);
    if (c.expectReused >= 0)
      EXPECT_EQ(taken, parked[c.expectReused]);
    else
      for (auto* p : parked) EXPECT_NE(taken, p);
    EXPECT_EQ(taken->Name(), c.expectName);
    EXPECT_EQ(taken->Parent(), avatar);
    EXPECT_TRUE(taken->ActiveInHierarchy());
    // The pool shrinks by one when an object was reused and keeps its count when a new one was
    // created.
    EXPECT_EQ(pool.ChildCount(), c.parked.size() - (c.expectReused >= 0 ? 1 : 0));
    // Parking works the same for reused and new objects, so both end up switched off in the pool.
    ParkInPool(*taken, &pool);
    EXPECT_TRUE(IsParkedIn(taken, &pool));
  }
}

TEST_F(EffectPools, TwoHitsWithinTheirLifetimeLeaveTwoParkedEffectsThatAreReused) {
  engine::GameObject* first = Hit();
  // The first effect starts at 0 s and the second at 0.5 s, each lasting 1.5 s. At 1.6 s the first
  // is parked and the second still shows; at 2.1 s both are parked.
  world.RunFor(0.5);
  engine::GameObject* second = Hit();
  EXPECT_NE(first, second);  // the first is still showing
  world.RunFor(1.1);
  EXPECT_TRUE(IsParkedIn(first, hub->GC_HitEff.Get()));
  EXPECT_TRUE(second->ActiveSelf());
  world.RunFor(0.5);
  EXPECT_TRUE(IsParkedIn(second, hub->GC_HitEff.Get()));
  EXPECT_EQ(hub->GC_HitEff->ChildCount(), 2u);

  world.RunFor(1.0);  // time the particles had played before parking must not carry over
  engine::GameObject* third = Hit();
  // The first effect was parked first, so it is the pool's first child and the one taken.
  EXPECT_EQ(third, first);
  auto* timer = third->GetComponent<Effect_GCTimer>();
  EXPECT_TRUE(timer->PS->IsPlaying());
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_LT(timer->PS->PlayTime(), 0.1);
}

TEST_F(EffectPools, HitEffectsGoBackToTheHitPoolWhateverPoolTheCallerNamed) {
  engine::GameObject& other = world.CreateObject("Other");
  engine::GameObject* effect = TakeFromPool(hub->GC_HitEff.Get(), *avatar, kHitEffectPath);
  // The pool passed here is not the one used: the effect ends up in the hub's hit pool.
  effect->GetComponent<Effect_GCTimer>()->setGC(&other, 0.2f);
  world.RunFor(0.3);
  EXPECT_TRUE(IsParkedIn(effect, hub->GC_HitEff.Get()));
}

TEST_F(EffectPools, AnEmoticonParksAfterItsShowingAndIsTakenBackByItsNumberOnly) {
  engine::GameObject* emo = Emo(2);
  auto* des = emo->GetComponent<Des_Emo>();
  EXPECT_TRUE(des->PS->IsPlaying());
  // The showing ends between 2.4 and 2.6 s, so the two runs check just before and just after.
  world.RunFor(2.4);
  EXPECT_EQ(emo->Parent(), avatar);
  world.RunFor(0.2);
  EXPECT_TRUE(IsParkedIn(emo, hub->GC_Emo.Get()));

  // Only "2" is parked now, so asking for 3 makes a new object and leaves the parked one for the
  // next line.
  EXPECT_NE(Emo(3), emo);
  EXPECT_EQ(Emo(2), emo);
  world.Step(engine::World::kHeadlessFrame);
  EXPECT_LT(des->PS->PlayTime(), 0.1);  // particles started over
  world.RunFor(2.4);
  EXPECT_EQ(emo->Parent(), avatar);
  world.RunFor(0.2);
  EXPECT_TRUE(IsParkedIn(emo, hub->GC_Emo.Get()));
}

TEST_F(EffectPools, EverySwitchOnOfAnEmoticonRearmsItsFullShowing) {
  engine::GameObject* emo = Emo(2);
  world.RunFor(1.0);
  emo->SetActive(false);  // e.g. its avatar hidden for a moment
  world.RunFor(1.0);
  emo->SetActive(true);
  // The showing counts from the latest switch-on. A timer left over from the first would have
  // parked the emoticon by now.
  world.RunFor(1.0);  // 3 s after the first switch-on, 1 s after the second
  EXPECT_EQ(emo->Parent(), avatar);
  EXPECT_TRUE(emo->ActiveSelf());
  // Now 2.6 s after the second switch-on, just past a full showing.
  world.RunFor(1.6);
  EXPECT_TRUE(IsParkedIn(emo, hub->GC_Emo.Get()));
}

TEST_F(EffectPools, DestroySecEndsItsObjectAfterItsTime) {
  const struct {
    float desTime;  // < 0: the default
    double alive, gone;
  } cases[] = {{-1, 4.9, 5.2}, {0.1f, 0.05, 0.15}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.desTime);
    // Held as a Ref because the object is destroyed rather than pooled, and the Ref then reads
    // false.
    engine::Ref<engine::GameObject> shot = &world.CreateObject("Shot");
    auto& des = shot->AddComponent<DestroySec>();
    // A negative entry leaves the component's own default in place, which must end the object
    // between 4.9 and 5.2 s.
    if (c.desTime >= 0) des.DesTime = c.desTime;
    world.RunFor(c.alive);
    EXPECT_TRUE(shot);
    // Runs just the remainder, so the total since creation is c.gone.
    world.RunFor(c.gone - c.alive);
    EXPECT_FALSE(shot);
  }
}

}  // namespace
