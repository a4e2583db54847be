/*
 * Builds a full lobby with a shop over generated looks and silent clips. The constructor installs
 * the keys and resources first, because loading the scene runs Build, which creates the managers
 * and then the interface on top of them. It then lets the profile load and clears away startup
 * dialogs and sounds, so a test begins from a quiet state. The other methods prepare saved values,
 * press dialog buttons and count the sounds played.
 */
#include "support/game/shop_scene.h"

#include <memory>
#include <sstream>

#include "app/interface_layout.h"
#include "core/static_manager.h"
#include "looks/deco_loader.h"
#include "looks/look_resources.h"
#include "looks/skin_loader.h"
#include "platform/animation.h"
#include "profile/deco_pick.h"
#include "support/game/profile_world.h"
#include "text/lang_manager.h"

namespace shop_test {

namespace {

// Writes a line for each id below the StaticManager counts, so no skin or decoration in range
// lacks a look.
std::string Content() {
  const char* body =
      " rgb 1 0 0 head 0 1.6 0 spine 0 1.2 0 hip 0 0.9 0 lhand -0.4 1 0 rhand 0.4 1 0 needhead 0 rig 0\n";
  std::ostringstream s;
  for (int n = 0; n < StaticManager::HumanSkinCount; ++n) s << "skin human " << n << body;
  for (int n = 0; n < StaticManager::ZombieSkinCount; ++n) s << "skin zombie " << n << body;
  // The type cycles through 0 to 4 with the id, so decoration 7 gets type 2.
  for (int n = 0; n < StaticManager::DecoCount; ++n)
    s << "deco " << n << " type " << n % 5 << " pos 0 0.1 0 rote 0 90 0 scale 1 1 1 fix 0 rgb 1 1 1 shape box\n";
  // Grades include the highest one, unlike the counts above, which are exclusive ends.
  for (int g = 0; g <= ShopManager::kHighestGrade; ++g) s << "badge " << g << " rgb 1 1 0 shape star\n";
  return s.str();
}

audio::ClipRef MakeClip(const std::string& path) {
  auto clip = std::make_shared<audio::Clip>();
  clip->path = path;
  clip->sampleRate = 8000;
  clip->channels = 1;
  // 400 zero samples at 8000 a second make 0.05 s of silence.
  clip->samples.assign(400, 0);
  return clip;
}

SkinLoader& MakeModel(engine::World& w, const char* name) {
  engine::GameObject& holder = w.CreateObject(name);
  auto& loader = holder.AddComponent<SkinLoader>();
  loader.ani = &holder.AddComponent<animation::Animator>();
  loader.Skin = &w.CreateObject("Skin", &holder);
  return loader;
}

}  // namespace

ShopScene::ShopScene(const std::string& storePath)
    : store(world.AddService<prefs::Store>(storePath)), config(world.AddService<settings::Settings>()) {
  profile_test::InstallProfileKeys(world, config);
  Encrypted().SetString("Name", "tester");  // no first-nickname window
  mixer = &audio::MixerOf(world);
  EXPECT_TRUE(RegisterLookContent(world, Content()));
  RegisterDecoPickResource(world);
  app::RegisterInterfacePrefabs(world);
  world.RegisterScene(1, [this](engine::World& w) { Build(w); });
  world.LoadScene(1);
  world.Step(engine::World::kFixedDeltaTime);
  Run(0.4);  // the profile loads after 0.1 s and selects the saved slots 0.2 s later
  CloseDialogs();
  // Drops plays logged during startup, so PlaysOf counts only what the test causes.
  mixer->ClearPlays();
}

void ShopScene::Build(engine::World& w) {
  hub = &w.CreateObject("MainManager").AddComponent<MainManager>();
  hub->Lang = &w.CreateObject("LangManager").AddComponent<LangManager>();
  sound = &w.CreateObject("SoundManager").AddComponent<SoundManager>();
  hub->Sound = sound;
  // Every clip slot gets a path of "test/" plus its slot name, the form that PlaysOf compares
  // with.
  for (auto& slot : SoundManager::ClipSlots()) sound->*slot.field = MakeClip(std::string("test/") + slot.name);
  ui = &w.CreateObject("UIManager").AddComponent<UIManager>();
  hub->UI = ui;
  engine::GameObject& profile = w.CreateObject("InfoManager");
  info = &profile.AddComponent<InfoManager>();
  hub->Info = info;
  shop = &profile.AddComponent<ShopManager>();
  characters = &w.CreateObject("CharacterManager").AddComponent<CharacterManager>();
  hub->Char = characters;
  characters->LobyHuman = &MakeModel(w, "LobyHuman");
  characters->LobyZombie = &MakeModel(w, "LobyZombie");
  characters->avatar = &w.CreateObject("DefaultRig").AddComponent<animation::Rig>();
  // Comes last, when the hub already links the managers created above.
  app::BuildInterface(w, *hub, {});
}

void ShopScene::Run(double seconds) { world.RunFor(seconds); }

void ShopScene::SetGold(int gold) { Encrypted().SetInt("Coin", gold); }

void ShopScene::SetSlot(int slot, bool zombie, int character, int deco, int decoB, int grade) {
  std::string side = zombie ? "Zombie" : "Human";
  std::string n = std::to_string(slot);
  Encrypted().SetInt(side + "Character" + n, character);
  Encrypted().SetInt(side + "Deco" + n, deco);
  Encrypted().SetInt(side + "DecoB" + n, decoB);
  Encrypted().SetInt(side + "Grade" + n, grade);
}

// The word is the middle of the key, so "Deco" with slot 1 of a human reads "HumanDeco1". A key
// never written gives -1, which tells it from a saved 0.
int ShopScene::Slot(const char* word, int slot, bool zombie) {
  return Encrypted().GetInt(std::string(zombie ? "Zombie" : "Human") + word + std::to_string(slot), -1);
}

// Saves the choice in the plain store, not the encrypted one, and selects the slot in the running
// manager too, so that both agree.
void ShopScene::Select(int slot, bool zombie) {
  store.SetInt(zombie ? "SelectZombieSlot" : "SelectHumanSlot", slot);
  characters->SelectSlot(slot, zombie, true);
}

std::vector<UI_TextBox*> ShopScene::Dialogs() const {
  return ui->WindowPanel->GetComponentsInChildren<UI_TextBox>(true);
}

std::string ShopScene::DialogText() const {
  auto boxes = Dialogs();
  return boxes.empty() ? std::string() : boxes.back()->UL->Text();
}

// Presses UB2 of the last dialog and runs one step. With no dialog or no such button the ASSERT
// ends only this method, not the test.
void ShopScene::Confirm() {
  auto boxes = Dialogs();
  ASSERT_FALSE(boxes.empty());
  ASSERT_TRUE(boxes.back()->UB2);
  EXPECT_TRUE(boxes.back()->UB2->Click());
  world.Step(engine::World::kFixedDeltaTime);
}

// Dialogs() returns a separate list, so destroying boxes does not disturb the loop.
void ShopScene::CloseDialogs() {
  for (UI_TextBox* box : Dialogs()) world.Destroy(&box->gameObject());
  world.Step(engine::World::kFixedDeltaTime);
}

std::string ShopScene::Text(const std::string& key) const { return hub->Lang->getLang(key); }

int ShopScene::PlaysOf(const std::string& clip) const {
  int n = 0;
  for (auto& p : mixer->Plays()) n += p.clip == "test/" + clip;
  return n;
}

}  // namespace shop_test
