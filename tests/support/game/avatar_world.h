#pragma once
// One offline game client (scene 1 with every manager) whose master has built its first stage
// (which clears the match), a flat floor on the "Land" layer far from that stage, and helpers
// that create avatars through the network on that floor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game_world.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "match/game_manager.h"
#include "platform/network.h"
#include "platform/physics.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"
#include "world/map_manager.h"
#include "world/stage_resources.h"

namespace avatar_test {

// The nine creation values, with defaults of a plain survivor.
struct Creation {
  bool zombie = false;
  bool bot = false;
  std::string name = "Ann";
  int skin = 1, deco = 0, decoB = 0, grade = 0, level = 7;
  bool secret = false;
  network::CreationData Data() const { return {zombie, bot, name, skin, deco, decoB, grade, level, secret}; }
};

class AvatarWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = engine::World::kHeadlessFrame;
  // The top of the test floor, away from the stage.
  static constexpr engine::Vec3 kFloor{500, 0, 0};

  void SetUp() override {
    ASSERT_TRUE(RunUntil([&] { return hub() && hub()->Server->Connected && net().InRoom(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return hub()->Map && hub()->Map->CurruntMap; }, 5));
    engine::GameObject& floor = world->CreateObject("Floor");
    floor.SetLayer(kLandLayer);
    floor.SetPosition(kFloor + engine::Vec3{0, -0.25f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({200, 0.5f, 10});
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // The first-name window waits for a name over everything; window tests look at the rest.
  void CloseFirstNameWindow() {
    if (WindowManager* windows = hub()->UI->Window.Get()) windows->NickJoin_Close();
  }

  // A player-owned avatar (this client's), or a room-owned one, started by one frame; `at` is
  // relative to kFloor.
  Player_Controller& Create(const Creation& c, engine::Vec3 at = {}, bool roomOwned = false) {
    const char* path = c.zombie ? Player_Controller::kZombiePath : Player_Controller::kHumanPath;
    engine::GameObject* avatar = roomOwned ? net().InstantiateRoomObject(path, kFloor + at, {}, 0, c.Data())
                                           : net().Instantiate(path, kFloor + at, {}, 0, c.Data());
    EXPECT_NE(avatar, nullptr);
    Frames(1);
    return *avatar->GetComponent<Player_Controller>();
  }
  Player_Controller& Bot(Creation c, engine::Vec3 at = {}) {
    c.bot = true;
    return Create(c, at, true);
  }

  MainManager* hub() { return world->GetSingleton<MainManager>(); }
  GameManager& game() { return *hub()->Game; }
  network::Client& net() { return *world->GetService<network::Client>(); }

  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
  engine::World::Scope scope{*world};  // calls from the test run in this world
};

}  // namespace avatar_test
