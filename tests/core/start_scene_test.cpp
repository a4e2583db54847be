// The start scene and its hand-over to the main scene, on a whole game world.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "core/logo.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "platform/network.h"
#include "platform/profanity.h"

namespace {

// Boot replaces the world but leaves loads alone, so a test that boots or loads again clears it
// where older entries would mislead.
struct StartScene : ::testing::Test {
  std::unique_ptr<engine::World> world;
  std::vector<std::pair<double, int>> loads;  // (time, scene)

  // Only creates the world. Scene 0 loads once frames run, so a sink set here still hears of it.
  void Boot(const std::string& language) {
    app::WorldSetup setup;
    setup.language = language;
    world = app::CreateGameWorld(setup);
    // A line with "scene 1 loaded" gives 1: at + 6 skips "scene " and stoi stops at the space
    // after the number.
    world->SetLogSink([this](engine::LogLevel, const std::string& line) {
      auto at = line.find("scene ");
      if (at != std::string::npos && line.find(" loaded", at) != std::string::npos)
        loads.emplace_back(world->RealTime(), std::stoi(line.substr(at + 6)));
    });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(engine::World::kHeadlessFrame);
  }
  int FilterObjects() const {
    int n = 0;
    for (auto* root : world->Roots()) n += root->GetComponent<profanity::FilterManager>() != nullptr;
    return n;
  }
};

}  // namespace

TEST_F(StartScene, HandsOverToTheMainScene175SecondsAfterItsFirstFrame) {
  Boot("en");
  world->RunFor(3.0);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].second, 0);
  EXPECT_EQ(loads[1].second, 1);
  // The logo's first frame is the frame after the scene load; the hand-over comes 1.75 s on.
  double firstFrame = loads[0].first + engine::World::kHeadlessFrame;
  // The hand-over can only fall on a frame, so it may miss the exact delay by up to one frame
  // length.
  EXPECT_NEAR(loads[1].first - firstFrame, Logo::kSceneDelay, engine::World::kHeadlessFrame);
  EXPECT_EQ(world->App().sleepTimeout, engine::Application::kSleepNever);
  engine::World::Scope scope(*world);
  EXPECT_NE(MainManager::MM(), nullptr);
}

TEST_F(StartScene, ShowsTheKoreanLogoOnlyForKorean) {
  // Japanese stands for the languages without a logo of their own, which get the English one.
  for (auto [lang, expected] : {std::pair{"ko", "Logo/logo_ko"}, {"en", "Logo/logo_en"}, {"ja", "Logo/logo_en"}}) {
    loads.clear();
    Boot(lang);
    Frames(2);
    engine::World::Scope scope(*world);
    auto* logo = world->Find("Logo")->GetComponent<Logo>();
    ASSERT_TRUE(logo->tLogo);
    EXPECT_EQ(logo->tLogo->SpriteName(), expected) << lang;
  }
}

TEST_F(StartScene, LoadsTheFilterOnceAcrossRestarts) {
  Boot("en");
  world->RunFor(2.0);
  EXPECT_EQ(FilterObjects(), 1);
  {
    engine::World::Scope scope(*world);
    EXPECT_TRUE(profanity::IsReady());
  }
  // The first run's filter object is still a root here, so a start scene that made one
  // unconditionally would bring the count to 2.
  world->LoadScene(0);  // a restart
  world->RunFor(2.0);
  EXPECT_EQ(FilterObjects(), 1) << "the filter survives the scene loads and is not made twice";
}

TEST_F(StartScene, DisconnectsFromTheNetworkOnEntry) {
  Boot("en");
  world->RunFor(2.0);
  network::Client* net = world->GetService<network::Client>();
  ASSERT_NE(net, nullptr);
  {
    // Offline mode makes the client report a connection without any server, which gives the
    // restart something to disconnect.
    engine::World::Scope scope(*world);
    net->SetOfflineMode(true);
  }
  Frames(1);
  ASSERT_TRUE(net->IsConnected());
  world->LoadScene(0);
  // The first run already ended with scene 1. Without this, loads.back() would be 1 even if the
  // restart never handed over.
  loads.clear();
  Frames(3);
  EXPECT_FALSE(net->IsConnected());
  world->RunFor(2.0);
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back().second, 1) << "the hand-over does not wait for the disconnect";
}

// The accepted form is lower-case hex in dashed groups of 8, 4, 4, 4 and 12. The refused keys are
// upper case, undashed, one digit short, with an underscore for the last dash, and empty.
TEST(Settings, TheApplicationIdMustHaveItsForm) {
  for (auto [key, ok] : {std::pair{"3f1c2a9e-7b4d-4e21-9c6a-5d8e0f2b7a14", true},
                         {"3F1C2A9E-7B4D-4E21-9C6A-5D8E0F2B7A14", false},
                         {"3f1c2a9e7b4d4e219c6a5d8e0f2b7a14", false},
                         {"3f1c2a9e-7b4d-4e21-9c6a-5d8e0f2b7a1", false},
                         {"3f1c2a9e-7b4d-4e21-9c6a_5d8e0f2b7a14", false},
                         {"", false}})
    EXPECT_EQ(StaticManager::IsServerKeyForm(key), ok) << key;
  // The variable belongs to the whole process, so it must be unset again or later worlds in the
  // same run would fail to be created too.
  setenv("HORDE_SERVER_KEY", "not-an-id", 1);
  EXPECT_THROW(app::CreateGameWorld({}), std::runtime_error);
  unsetenv("HORDE_SERVER_KEY");
  EXPECT_NO_THROW(app::CreateGameWorld({}));
}
