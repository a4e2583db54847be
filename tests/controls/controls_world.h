#pragma once
// A small world for the controls: the hub with its two side containers, the round manager
// (its tick off, its fields set by the tests), the controls and the camera on the camera
// object, stepped one physics step a frame.
#include <gtest/gtest.h>

#include "characters/player_controller.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "match/join_player.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "world/item_manager.h"
#include "world/item_resources.h"

class ControlsWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = engine::World::kFixedDeltaTime;

  ControlsWorld() {
    hub = &world.CreateObject("MainManager").AddComponent<MainManager>();
    hub->L_Human = &world.CreateObject("L_Human");
    hub->L_Zombie = &world.CreateObject("L_Zombie");
    hub->L_PlayerGC = &world.CreateObject("L_PlayerGC");
    engine::GameObject& round = world.CreateObject("GameManager");
    round.SetActive(false);  // no tick: the tests set the round's fields themselves
    game = &round.AddComponent<GameManager>();
    hub->Game = game;
    controll = &world.CreateObject("ControllManager").AddComponent<ControllManager>();
    hub->Controll = controll;
    engine::GameObject& view = world.CreateObject("Main Camera");
    view.SetTag("MainCamera");
    camera = &view.AddComponent<CameraControll>();
    camera->cam = &view.AddComponent<engine::Camera>();
    camera->AL = &world.CreateObject("AL");
    hub->Camera = camera;
  }

  // A player of a side standing at a point, as the camera sees players: a child of the side's
  // container. Its set-up is left out (the component stays off), so it stays where it is put.
  Player_Controller& Standing(PlayerTeam side, engine::Vec3 at, bool secret = false) {
    bool zombie = side == PlayerTeam::Zombie;
    engine::GameObject& o =
        world.CreateObject(zombie ? "Zombie" : "Survivor", zombie ? hub->L_Zombie.Get() : hub->L_Human.Get());
    o.SetPosition(at);
    auto& pc = o.AddComponent<Player_Controller>();
    pc.SetEnabled(false);
    pc._team = side;
    pc.Secret = secret;
    return pc;
  }

  // The player is in the match (has a presence object).
  void Join() { game->joinPlayer = &world.CreateObject("JoinPlayer").AddComponent<JoinPlayer>(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  void RunSeconds(double seconds) { Steps(static_cast<int>(seconds / kStep + 0.5)); }

  engine::Vec3 CameraAt() const { return camera->gameObject().Position(); }

  engine::World world{"controls"};
  engine::World::Scope scope{world};
  MainManager* hub = nullptr;
  GameManager* game = nullptr;
  ControllManager* controll = nullptr;
  CameraControll* camera = nullptr;
};

// The world of taps on floor items: a survivor standing at the origin, before a camera that
// stands still (the taps aim at fixed points), with the item manager and the items' container.
class TapWorld : public ControlsWorld {
 protected:
  void SetUp() override {
    RegisterItemResources(world);
    items = &world.CreateObject("ItemManager").AddComponent<ItemManager>();
    hub->Item = items;
    hub->L_Item = &world.CreateObject("L_Item");
    camera->gameObject().SetPosition({0, 1, -10});
    camera->SetEnabled(false);
    pc = &Standing(PlayerTeam::Human, {0, 0, 0});
    controll->PC = &pc->gameObject();
    Steps(2);
  }
  engine::GameObject& FloorItem(int kind, engine::Vec3 at) {
    return *world.Instantiate(*world.LoadPrefab(kFloorItemPrefix + std::to_string(kind)), at, engine::Quat::Identity(),
                              hub->L_Item.Get());
  }

  ItemManager* items = nullptr;
  Player_Controller* pc = nullptr;
};
