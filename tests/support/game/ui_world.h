#pragma once
// A world with the scene-1 interface and the managers it talks to, stepped one physics
// step at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/interface_layout.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/audio.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

class UiWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = engine::World::kFixedDeltaTime;

  void SetUp() override {
    world.AddService<prefs::Store>();
    net = &world.AddService<network::Client>(world);
    net->SetOfflineMode(true);
    mixer = &audio::MixerOf(world);
    for (std::string name : {"Loby 1", "Loby 2", "Loby 3", "Loby 4", "Game 0", "Game 1", "Game 2", "Game 3"})
      mixer->RegisterClip(MakeClip("Music/" + name));
    world.RegisterScene(1, [this](engine::World& w) { Build(w); });
    world.LoadScene(1);
    world.Step(kStep);  // the scene is built at the end of this frame
    world.Step(kStep);  // and started in this one
    mixer->ClearPlays();
  }

  static audio::ClipRef MakeClip(const std::string& path) {
    auto clip = std::make_shared<audio::Clip>();
    clip->path = path;
    clip->sampleRate = 8000;
    clip->channels = 1;
    clip->samples.assign(400, 0);  // 0.05 s
    return clip;
  }

  // Runs whole physics steps (each with its frame).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }

  int PlaysOf(const std::string& clip) const {
    int n = 0;
    for (auto& p : mixer->Plays()) n += p.clip == clip;
    return n;
  }

  engine::World world{"ui"};
  engine::World::Scope scope{world};
  network::Client* net = nullptr;
  audio::Mixer* mixer = nullptr;
  MainManager* hub = nullptr;
  UIManager* ui = nullptr;
  SoundManager* sound = nullptr;
  GameManager* game = nullptr;
  ControllManager* controll = nullptr;

 private:
  void Build(engine::World& w) {
    hub = &w.CreateObject("MainManager").AddComponent<MainManager>();
    hub->Lang = &w.CreateObject("LangManager").AddComponent<LangManager>();
    sound = &w.CreateObject("SoundManager").AddComponent<SoundManager>();
    hub->Sound = sound;
    sound->Button = MakeClip("test/Button");
    sound->PlayButton = MakeClip("test/PlayButton");
    sound->AlertSound = MakeClip("test/AlertSound");
    sound->Alert2Sound = MakeClip("test/Alert2Sound");
    sound->CountSound = MakeClip("test/CountSound");
    auto& music = w.CreateObject("Music").AddComponent<audio::Source>();
    music.playOnStart = false;
    hub->Music = &music;
    ui = &w.CreateObject("UIManager").AddComponent<UIManager>();
    hub->UI = ui;
    // No ServerManager: it would connect and switch screens on its own (tests/lobby covers it).
    game = &w.CreateObject("GameManager").AddComponent<GameManager>();
    hub->Game = game;
    controll = &w.CreateObject("ControllManager").AddComponent<ControllManager>();
    hub->Controll = controll;
    app::BuildInterface(w, *hub, options);
  }

 protected:
  app::InterfaceOptions options;
};
