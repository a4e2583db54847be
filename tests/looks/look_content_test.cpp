#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "core/static_manager.h"
#include "looks/deco.h"
#include "looks/deco_loader.h"
#include "looks/look_paint.h"
#include "looks/look_resources.h"
#include "platform/render.h"

namespace {

void ExpectSkins(const engine::World& world, bool zombie, int count) {
  for (int n = 0; n <= count; ++n) {
    const engine::Prefab* skin = world.LoadPrefab(SkinPath(n, zombie));
    ASSERT_NE(skin, nullptr) << SkinPath(n, zombie);
    const DecoLoader* d = skin->Read().GetComponent<DecoLoader>();
    ASSERT_NE(d, nullptr) << n;
    for (DecoType type : {DecoType::Head, DecoType::Spine, DecoType::Hip, DecoType::LHand, DecoType::RHand})
      EXPECT_NE(d->AttachPoint(type), nullptr) << SkinPath(n, zombie);
  }
}

}  // namespace

TEST(LookContent, TheShippedFileProvidesEveryResourceTheGameNames) {
  engine::World world("content");
  engine::World::Scope scope(world);
  ASSERT_TRUE(RegisterLookResources(world));
  ExpectSkins(world, false, StaticManager::HumanSkinCount);
  ExpectSkins(world, true, StaticManager::ZombieSkinCount);
  int fixed = 0;
  for (int n = 0; n < StaticManager::DecoCount; ++n) {
    const engine::Prefab* deco = world.LoadPrefab(DecoPath(n));
    ASSERT_NE(deco, nullptr) << n;
    ASSERT_NE(deco->Read().GetComponent<Deco>(), nullptr) << n;
    fixed += deco->Read().GetComponent<DecoFix>() != nullptr;
  }
  EXPECT_GT(fixed, 0);
  EXPECT_EQ(DecoPath(0), "Player/Deco/Deco 0");
  for (int g = 0; g <= 8; ++g) EXPECT_NE(world.LoadPrefab(ZombieGradePath(g)), nullptr) << g;
  EXPECT_EQ(ZombieGradePath(8), "Player/Grade/Zombie/8");
}

// DecoLoad gives a decoration its descriptor's pose before DecoFix shrinks the descriptor,
// and that pose stays: every decoration, fixed or not, must be authored in the bone's units.
TEST(LookContent, EveryShippedDecorationIsSizedAndPlacedForItsBone) {
  engine::World world("content");
  engine::World::Scope scope(world);
  ASSERT_TRUE(RegisterLookResources(world));
  for (int n = 0; n < StaticManager::DecoCount; ++n) {
    const Deco* pose = world.LoadPrefab(DecoPath(n))->Read().GetComponent<Deco>();
    ASSERT_NE(pose, nullptr) << n;
    for (float s : {pose->Scale.x, pose->Scale.y, pose->Scale.z}) {
      EXPECT_GT(s, 0.2f) << n;
      EXPECT_LT(s, 3) << n;
    }
    EXPECT_LT(pose->Pos.Length(), 0.5f) << n << ": within reach of its attach point";
  }
}

// Every skin of a side is its own look: no two share colours, hair and proportions.
TEST(LookContent, EveryShippedSkinIsADistinctVariation) {
  engine::World world("content");
  engine::World::Scope scope(world);
  ASSERT_TRUE(RegisterLookResources(world));
  for (bool zombie : {false, true}) {
    std::set<std::string> looks;
    int count = zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
    for (int n = 1; n <= count; ++n) {
      const engine::GameObject& skin = world.LoadPrefab(SkinPath(n, zombie))->Read();
      std::ostringstream look;
      for (const char* piece : {"Torso", "Face", "LeftLeg", "LeftFoot", "Hair"}) {
        const engine::GameObject* o = skin.Find(piece);
        if (!o) {
          look << piece << " none;";
          continue;
        }
        const LookPaint* paint = o->GetComponent<LookPaint>();
        ASSERT_NE(paint, nullptr) << piece;
        engine::Vec3 size = o->GetComponent<render::MeshRenderer>()->Size();
        look << paint->shape << ' ' << paint->colour.r << ' ' << paint->colour.g << ' ' << paint->colour.b << ' '
             << size.x << ' ' << size.y << ';';
      }
      EXPECT_TRUE(looks.insert(look.str()).second) << SkinPath(n, zombie) << " looks like another skin";
    }
  }
}

TEST(LookContent, AMalformedFileRegistersNothing) {
  const char* bad[] = {
      "deco 1 type 5 pos 0 0 0 rote 0 0 0 scale 1 1 1 fix 0 rgb 1 1 1 shape box",  // no such attach point
      "deco 1 type 0 pos 0 0 0 rote 0 0 0 scale 1 1 1 fix 2 rgb 1 1 1 shape box",  // flag not 0 or 1
      "skin elf 1 rgb 0 0 0 head 0 0 0 spine 0 0 0 hip 0 0 0 lhand 0 0 0 rhand 0 0 0 needhead 0 rig 0",
      "skin human 1 rgb 0 0 0 head 0 0 0 spine 0 0 0 hip 0 0 0 lhand 0 0 0 needhead 0 rig 0",
      // the body: no hair colour, a hair style that does not exist, a build out of range
      "skin human 1 rgb 0 0 0 head 0 0 0 spine 0 0 0 hip 0 0 0 lhand 0 0 0 rhand 0 0 0 needhead 0 rig 0 "
      "tone 1 1 1 legs 0 0 0 shoes 0 0 0 hair 1 build 1 headsize 1",
      "skin human 1 rgb 0 0 0 head 0 0 0 spine 0 0 0 hip 0 0 0 lhand 0 0 0 rhand 0 0 0 needhead 0 rig 0 "
      "tone 1 1 1 legs 0 0 0 shoes 0 0 0 hair 9 0 0 0 build 1 headsize 1",
      "skin human 1 rgb 0 0 0 head 0 0 0 spine 0 0 0 hip 0 0 0 lhand 0 0 0 rhand 0 0 0 needhead 0 rig 0 "
      "tone 1 1 1 legs 0 0 0 shoes 0 0 0 hair 1 0 0 0 build 3 headsize 1",
      "badge 1 rgb 1 1 1 shape star extra",
      "hat 3",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    engine::World world("content");
    engine::World::Scope scope(world);
    std::string text = std::string("badge 0 rgb 1 1 1 shape star\n") + line + "\n";
    EXPECT_FALSE(RegisterLookContent(world, text));
    EXPECT_EQ(world.LoadPrefab(ZombieGradePath(0)), nullptr);
  }
}
