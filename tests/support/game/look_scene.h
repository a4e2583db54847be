#pragma once
// The lobby as far as the character look sees it: the hub, the profile, the two slot labels
// and the two lobby models (holder with SkinLoader, animator, Skin root and turn animation),
// with the look resources of a small test content text.
#include <string>

#include "core/main_manager.h"
#include "looks/deco_loader.h"
#include "looks/skin_loader.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "ui/ui_manager.h"

namespace look_test {

// Survivor skins 0, 1, 2 (needs a head piece, own rig), 449; zombie skins 0 and 1;
// decorations 0 (head piece), 12 (left hand), 30 (spine), 40 (right hand, DecoFix);
// badges 0 and 3.
extern const char* const kContent;

struct LobbyModel {
  SkinLoader* loader = nullptr;
  animation::Animator* animator = nullptr;
  widgets::Tween* turn = nullptr;
  engine::GameObject& Skin() const { return *loader->Skin; }
};

struct LookScene {
  LookScene();
  // Fills a slot of the saved profile.
  void SetSlot(int slot, bool zombie, int character, int deco = 0, int decoB = 0, int grade = 0);
  EncryptedPrefs& Encrypted() { return EncryptedPrefs::Install(world); }
  const std::string& Label(bool zombie) const { return (zombie ? ui.Char_ZombieSlot : ui.Char_HumanSlot)->Text(); }

  bool PrepareStore();

  engine::World world{"look"};
  prefs::Store& store = world.AddService<prefs::Store>();
  settings::Settings& config = world.AddService<settings::Settings>();
  engine::World::Scope scope{world};
  bool storeReady = PrepareStore();  // before the profile wakes
  engine::GameObject& main = world.CreateObject("Main");
  MainManager& hub = main.AddComponent<MainManager>();
  UIManager& ui = main.AddComponent<UIManager>();
  InfoManager& info = main.AddComponent<InfoManager>();
  CharacterManager& characters = main.AddComponent<CharacterManager>();
  animation::Rig& defaultRig = world.CreateObject("DefaultRig").AddComponent<animation::Rig>();
  LobbyModel humanModel, zombieModel;
};

}  // namespace look_test
