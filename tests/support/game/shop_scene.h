#pragma once
// The lobby as far as the shop sees it: the hub, the profile, the texts, the sounds, the
// scene-1 interface (dialogs, shop effects, window panel) and the two lobby models, with
// every skin, every decoration (decoration n sits on attach point n % 5) and every badge.
#include <gtest/gtest.h>

#include <string>

#include "core/main_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "profile/character_manager.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "profile/shop_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"

namespace shop_test {

struct ShopScene {
  // An empty path keeps the store in memory.
  explicit ShopScene(const std::string& storePath = {});

  void Run(double seconds);
  void SetGold(int gold);
  void SetSlot(int slot, bool zombie, int character, int deco = 0, int decoB = 0, int grade = 0);
  // A saved slot value: word is "Character", "Deco", "DecoB" or "Grade".
  int Slot(const char* word, int slot, bool zombie);
  // Selects a slot as the arrow buttons would (saved and shown).
  void Select(int slot, bool zombie);

  // The open dialogs, oldest first.
  std::vector<UI_TextBox*> Dialogs() const;
  // The newest dialog's text, "" when none is open.
  std::string DialogText() const;
  // Taps the newest dialog's confirm button (the second one added) and lets it close.
  void Confirm();
  void CloseDialogs();
  std::string Text(const std::string& key) const;
  int PlaysOf(const std::string& clip) const;

  EncryptedPrefs& Encrypted() { return EncryptedPrefs::Install(world); }

  engine::World world{"shop"};
  prefs::Store& store;
  settings::Settings& config;
  engine::World::Scope scope{world};
  audio::Mixer* mixer = nullptr;
  MainManager* hub = nullptr;
  UIManager* ui = nullptr;
  SoundManager* sound = nullptr;
  InfoManager* info = nullptr;
  CharacterManager* characters = nullptr;
  ShopManager* shop = nullptr;

 private:
  void Build(engine::World& w);
};

// The whole shop scene as a test fixture.
class ShopTest : public ::testing::Test {
 protected:
  ShopScene scene;
  ShopManager& shop = *scene.shop;
  InfoManager& info = *scene.info;
};

}  // namespace shop_test
