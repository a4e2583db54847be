/*
 * Puts together a small lobby by hand from a fixed look text. The member initialisers in the
 * header create the world, its services and the components in declaration order, and the
 * constructor then links them to each other. SetSlot writes the saved values of one slot.
 */
#include "support/game/look_scene.h"

#include "looks/look_resources.h"
#include "support/game/profile_world.h"

namespace look_test {

// Human skin 2 has joints of its own (head at 1.7 where the others have 1.6), so a value taken
// from the wrong skin shows.
const char* const kContent = R"(# test looks
skin human 0 rgb 0 0 0 head 0 1.6 0 spine 0 1.2 0 hip 0 0.9 0 lhand -0.4 1 0 rhand 0.4 1 0 needhead 0 rig 0
skin human 1 rgb 1 0 0 head 0 1.6 0 spine 0 1.2 0 hip 0 0.9 0 lhand -0.4 1 0 rhand 0.4 1 0 needhead 0 rig 0
skin human 2 rgb 0 1 0 head 0 1.7 0 spine 0 1.3 0 hip 0 1 0 lhand -0.5 1.1 0 rhand 0.5 1.1 0 needhead 1 rig 1
skin human 449 rgb 0 0 1 head 0 1.6 0 spine 0 1.2 0 hip 0 0.9 0 lhand -0.4 1 0 rhand 0.4 1 0 needhead 0 rig 0
skin zombie 0 rgb 0 0 0 head 0 1.6 0 spine 0 1.2 0 hip 0 0.9 0 lhand -0.4 1 0 rhand 0.4 1 0 needhead 0 rig 0
skin zombie 1 rgb 0 1 1 head 0 1.6 0 spine 0 1.2 0 hip 0 0.9 0 lhand -0.4 1 0 rhand 0.4 1 0 needhead 1 rig 0
deco 0 type 0 pos 0 0.15 0 rote 0 0 0 scale 1 1 1 fix 0 rgb 1 1 1 shape box
deco 12 type 3 pos 0.1 0.2 0.3 rote 10 20 30 scale 2 2 2 fix 0 rgb 1 0 1 shape sphere
deco 30 type 1 pos 0 0 -0.1 rote 0 90 0 scale 1 1 1 fix 0 rgb 1 1 0 shape ring
deco 40 type 4 pos 10 20 30 rote 0 45 0 scale 100 100 100 fix 1 rgb 0 0 0 shape cone
badge 0 rgb 1 1 1 shape star
badge 3 rgb 1 1 0 shape star
)";

namespace {

LobbyModel MakeModel(engine::World& world, const char* name) {
  engine::GameObject& holder = world.CreateObject(name);
  LobbyModel model;
  model.loader = &holder.AddComponent<SkinLoader>();
  model.animator = &holder.AddComponent<animation::Animator>();
  model.turn = &holder.AddComponent<widgets::Tween>(widgets::Tween::Kind::Scale);
  model.loader->ani = model.animator;
  model.loader->Skin = &world.CreateObject("Skin", &holder);
  return model;
}

}  // namespace

// Returns a value only so that it can initialise storeReady, which places the key setup after the
// settings service and before the profile components. Moving that member breaks this order.
bool LookScene::PrepareStore() {
  profile_test::InstallProfileKeys(world, config);
  return true;
}

LookScene::LookScene() {
  RegisterLookContent(world, kContent);
  hub.UI = &ui;
  hub.Info = &info;
  hub.Char = &characters;
  ui.Char_HumanSlot = &world.CreateObject("Char_HumanSlot", &main).AddComponent<widgets::Label>();
  ui.Char_ZombieSlot = &world.CreateObject("Char_ZombieSlot", &main).AddComponent<widgets::Label>();
  humanModel = MakeModel(world, "LobyHuman");
  zombieModel = MakeModel(world, "LobyZombie");
  characters.LobyHuman = humanModel.loader;
  characters.LobyHumanTween = humanModel.turn;
  characters.LobyZombie = zombieModel.loader;
  characters.LobyZombieTween = zombieModel.turn;
  characters.avatar = &defaultRig;
}

// Each key joins side, field and slot number: slot 2 of a zombie writes "ZombieCharacter2",
// "ZombieDeco2", "ZombieDecoB2" and "ZombieGrade2". It does not tell the character manager about
// the change.
void LookScene::SetSlot(int slot, bool zombie, int character, int deco, int decoB, int grade) {
  std::string side = zombie ? "Zombie" : "Human";
  std::string n = std::to_string(slot);
  Encrypted().SetInt(side + "Character" + n, character);
  Encrypted().SetInt(side + "Deco" + n, deco);
  Encrypted().SetInt(side + "DecoB" + n, decoB);
  Encrypted().SetInt(side + "Grade" + n, grade);
}

}  // namespace look_test
