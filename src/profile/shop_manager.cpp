/*
 * Sells characters, decorations and upgrades for gold. A purchase starts with checks that either
 * show a refusal or open a dialog; the confirmed step checks again, since gold may have been spent
 * in between. pickChar and pickDeco then pay through InfoManager, draw at random, write the slot's
 * keys to the encrypted store and show the result. An upgrade has a delay: Upgrade2 leaves its
 * side and slot in InfoManager, and Upgrade3 later takes the gold and settles the outcome.
 */
#include "profile/shop_manager.h"

#include <string>

#include "core/main_manager.h"
#include "core/static_manager.h"
#include "looks/deco.h"
#include "looks/look_resources.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "profile/deco_pick.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kDialogHeight = 300;
constexpr int kNarrowWidth = 400;
constexpr int kWideWidth = 500;
constexpr int kConfirmWidth = 600;
constexpr int kUpgradeConfirmWidth = 680;

UIManager* Interface() { return MainManager::Get(&MainManager::UI); }

CharacterManager* Characters() { return MainManager::Get(&MainManager::Char); }

void Refuse(int w, const char* key) {
  if (UIManager* ui = Interface()) ui->TextBoxB1(w, kDialogHeight, LangManager::Text(key));
}

// Without an interface the action is dropped, so nothing is bought unconfirmed. The cancel button
// gets no action.
void Confirm(int w, const char* key, UIManager::DialogAction action) {
  if (UIManager* ui = Interface())
    ui->TextBox2(w, kDialogHeight, LangManager::Text(key), LangManager::Text("ui_window_ok"),
                 LangManager::Text("ui_window_cancle"), std::move(action), nullptr);
}

// clip names a member of SoundManager and is applied only once the manager is known to exist, so
// callers need no null check.
void Play(SoundManager::Clip SoundManager::*clip) {
  if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->*clip);
}

void Restart(engine::Ref<widgets::ParticleEffect> UIManager::*effect) {
  UIManager* ui = Interface();
  widgets::ParticleEffect* e = ui ? (ui->*effect).Get() : nullptr;
  if (!e) return;
  // Stopped first, as two purchases in quick succession can find the effect still playing.
  if (e->IsPlaying()) e->Stop();
  e->Play();
}

// Key(true, "DecoB", 3) gives "ZombieDecoB3". InfoManager reads these entries through SlotKey, so
// a different spelling here would hide a purchase from it.
std::string Key(bool zombie, const char* word, int slot) {
  return std::string(zombie ? "Zombie" : "Human") + word + std::to_string(slot);
}

bool Undecoratable(int character) {
  return character >= ShopManager::kUndecoratedFirst && character <= ShopManager::kUndecoratedLast;
}

}  // namespace

const engine::MethodTable& ShopManager::Methods() const {
  // Upgrade2 passes "Upgrade3" to Invoke as text, so an entry renamed here must be renamed in that
  // call too.
  static const engine::MethodTable table = engine::MethodTable::Of<ShopManager>()
                                               .Add("pickhumanChar", &ShopManager::pickhumanChar)
                                               .Add("pickzombieChar", &ShopManager::pickzombieChar)
                                               .Add("pickDecoHuman", &ShopManager::pickDecoHuman)
                                               .Add("pickDecoZombie", &ShopManager::pickDecoZombie)
                                               .Add("UpgradeZombie", &ShopManager::UpgradeZombie)
                                               .Add("UpgradeHuman", &ShopManager::UpgradeHuman)
                                               .Add("Upgrade3", &ShopManager::Upgrade3);
  return table;
}

InfoManager* ShopManager::Profile() const { return MainManager::Get(&MainManager::Info); }

// Reads the same plain settings as InfoManager::SelectSlotChange, with 1 for a missing store or
// value.
int ShopManager::SavedSlot(bool zombie) const {
  auto* store = world().GetService<prefs::Store>();
  return store ? store->GetInt(zombie ? "SelectZombieSlot" : "SelectHumanSlot", 1) : 1;
}

bool ShopManager::RefuseShortGold(int price, int w) const {
  // Profile() is used without a null test, so callers check it first. Gold equal to the price is
  // enough; a result of true tells the caller to stop.
  if (Profile()->getGold() >= price) return false;
  Refuse(w, "need_coin");
  return true;
}

// Writes all four values so that nothing of the slot's former character remains. Saving is left to
// the caller.
void ShopManager::WriteSlot(int slot, bool zombie, int character, int deco, int decoB, int grade) const {
  EncryptedPrefs& store = EncryptedPrefs::Install(world());
  store.SetInt(Key(zombie, "Character", slot), character);
  store.SetInt(Key(zombie, "Deco", slot), deco);
  store.SetInt(Key(zombie, "DecoB", slot), decoB);
  store.SetInt(Key(zombie, "Grade", slot), grade);
}

// ---- characters ---------------------------------------------------------------------------

void ShopManager::pickCharacter(bool zombie) {
  // The null test must stand first, because RefuseShortGold uses the profile.
  if (!Profile() || RefuseShortGold(kCharacterPrice, kNarrowWidth)) return;
  Confirm(kConfirmWidth, "shop_char_pick", PickCharacterConfirm{this, zombie});
}

void ShopManager::pickChar(bool zombie) {
  InfoManager* info = Profile();
  // Rechecked: a second dialog opened before the first was confirmed must not overspend.
  if (!info || RefuseShortGold(kCharacterPrice, kNarrowWidth)) return;
  info->addGold(-kCharacterPrice);
  Play(&SoundManager::CharPickSound);
  Restart(zombie ? &UIManager::ZombiePickEff : &UIManager::HumanPickEff);
  int count = zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
  // Starts at 1, since 0 stands for an empty slot.
  int character = world().Rng().Range(1, count);
  int slot = SavedSlot(zombie);
  WriteSlot(slot, zombie, character, 0, 0, 0);
  // Saved with the gold it cost, so that a quit now keeps both or neither.
  EncryptedPrefs::Install(world()).Save();
  if (CharacterManager* characters = Characters()) characters->SelectSlot(slot, zombie, true);
}

// ---- decorations --------------------------------------------------------------------------

void ShopManager::pickDecoHuman() {
  InfoManager* info = Profile();
  if (!info) return;
  if (Undecoratable(info->getSlotChar(info->CurruntHumanSkinSlot, false)))
    return Refuse(kNarrowWidth, "shop_deco_dont_pick");
  pickDecoration(false);
}

bool ShopManager::RefuseDecoration(bool zombie) const {
  InfoManager* info = Profile();
  // Gold comes first, so a player short of it sees that message even when the slot is empty too.
  if (RefuseShortGold(kDecorationPrice, kNarrowWidth)) return true;
  int slot = zombie ? info->CurruntZombieSkinSlot : info->CurruntHumanSkinSlot;
  if (info->getSlotChar(slot, zombie) != 0) return false;
  Refuse(kWideWidth, "not_skin");
  return true;
}

void ShopManager::pickDecoration(bool zombie) {
  if (!Profile() || RefuseDecoration(zombie)) return;
  Confirm(kConfirmWidth, "shop_deco_pick", PickDecorationConfirm{this, zombie});
}

// The components are read from the prefabs without placing them in the world. A prefab or Deco
// that cannot be found gives false, which makes pickDeco drop the second decoration.
bool ShopManager::DifferentAttachPoints(int d1, int d2) const {
  const engine::Prefab* p1 = world().LoadPrefab(DecoPath(d1));
  const engine::Prefab* p2 = world().LoadPrefab(DecoPath(d2));
  const Deco* deco1 = p1 ? p1->Read().GetComponent<Deco>() : nullptr;
  const Deco* deco2 = p2 ? p2->Read().GetComponent<Deco>() : nullptr;
  return deco1 && deco2 && deco1->Type != deco2->Type;
}

void ShopManager::pickDeco(bool zombie) {
  InfoManager* info = Profile();
  if (!info || RefuseShortGold(kDecorationPrice, kNarrowWidth)) return;  // rechecked, as above
  info->addGold(-kDecorationPrice);
  int d1 = world().Rng().Range(1, StaticManager::DecoCount);
  int d2 = world().Rng().Range(1, StaticManager::DecoCount);
  Play(&SoundManager::DecoPickSound);
  int slot = SavedSlot(zombie);
  EncryptedPrefs& store = EncryptedPrefs::Install(world());
  store.SetInt(Key(zombie, "Deco", slot), d1);
  // The extra roll happens only when the attach points differ, and only a 0 keeps d2. Equal draws
  // load the same prefab and so never count as two.
  bool second = DifferentAttachPoints(d1, d2) && world().Rng().Range(0, 5) == 0;
  // The 0 also clears a second decoration left from an earlier purchase.
  store.SetInt(Key(zombie, "DecoB", slot), second ? d2 : 0);
  store.Save();  // with the gold it cost
  ShowDecorations(slot, zombie, d1, second ? d2 : 0);
}

void ShopManager::ShowDecorations(int slot, bool zombie, int d1, int d2) const {
  UIManager* ui = Interface();
  CharacterManager* characters = Characters();
  const engine::Prefab* reveal = world().LoadPrefab(kRevealResource);
  DecoPick* pick = nullptr;
  if (ui && ui->WindowPanel && reveal) {
    engine::GameObject* popup = world().Instantiate(*reveal, ui->WindowPanel.Get());
    popup->SetLocalPosition(kRevealPosition);
    pick = popup->GetComponent<DecoPick>();
  } else if (ui && !reveal) {
    // A missing interface passes silently, a missing resource is logged; the model is selected
    // below in either case.
    engine::LogError("shop: no reveal pop-up \"", kRevealResource, "\"");
  }
  DecoLoader* model = characters ? characters->SelectSlot(slot, zombie, false) : nullptr;
  if (pick) pick->setDeco(d1, model);
  if (d2 == 0) return;
  model = characters ? characters->SelectSlot(slot, zombie, false) : nullptr;
  if (pick) pick->setDeco2(d2, model);
}

// ---- grades -------------------------------------------------------------------------------

bool ShopManager::RefuseUpgrade(bool zombie) const {
  InfoManager* info = Profile();
  if (info->getSlotGrade(info->CurruntZombieSkinSlot, true) >= kHighestGrade) {
    Refuse(kWideWidth, "shop_grade_full");
    return true;
  }
  // Tested after the grade, so a full grade is reported whatever the gold.
  if (RefuseShortGold(kUpgradePrice, kWideWidth)) return true;
  int slot = zombie ? info->CurruntZombieSkinSlot : info->CurruntHumanSkinSlot;
  if (info->getSlotChar(slot, zombie) != 0) return false;
  Refuse(kWideWidth, "not_skin");
  return true;
}

void ShopManager::Upgrade(bool zombie) {
  if (!Profile() || RefuseUpgrade(zombie)) return;
  Confirm(kUpgradeConfirmWidth, "shop_upgrade_zombie_info", UpgradeConfirm{this, zombie});
}

void ShopManager::Upgrade2(bool zombie) {
  InfoManager* info = Profile();
  if (!info || info->upgradeactive) return;
  // Rechecked: a second dialog confirmed after the first upgrade ended would otherwise raise
  // a full grade further or spend gold that is no longer there.
  if (RefuseUpgrade(zombie)) return;
  // Stays true until Upgrade3 runs, so a second confirmed dialog cannot start another upgrade
  // during the wait.
  info->upgradeactive = true;
  Restart(&UIManager::ZombieUpgradeEff);
  info->upgradezomibe = zombie;
  // Kept for Upgrade3, which takes no arguments; selecting another slot during the wait then does
  // not move the upgrade to it.
  info->upgradeslot = info->CurruntZombieSkinSlot;
  Play(&SoundManager::UpgradeSound);
  Invoke("Upgrade3", kUpgradeSeconds);
}

void ShopManager::Upgrade3() {
  InfoManager* info = Profile();
  if (!info) return;
  info->upgradeactive = false;
  info->addGold(-kUpgradePrice);
  if (!info->upgradezomibe) return;
  int r = world().Rng().Range(0, 100);
  int slot = info->upgradeslot;
  int grade = info->getSlotGrade(slot, true);
  EncryptedPrefs& store = EncryptedPrefs::Install(world());
  CharacterManager* characters = Characters();
  // The chance is that of the grade before the upgrade. If it were 30, a roll of 29 would succeed
  // and 30 would fail.
  if (r < UpgradeChance(grade)) {
    store.SetInt(Key(true, "Grade", slot), grade + 1);
    store.Save();  // with the gold it cost
    // Reselects the saved slot, which may no longer be the upgraded one.
    if (characters) characters->SelectSlot(SavedSlot(true), true, true);
    Restart(&UIManager::ZombieUpgradeSucessEff);
    Play(&SoundManager::UpgradeSucessSound);
    return;
  }
  store.SetInt(Key(true, "Grade", slot), 0);
  if (characters) characters->SelectSlot(SavedSlot(true), true, true);
  // A failure costs the character: slot 1 falls back to character 1, while slot 3 would become 0
  // and thus empty. getSlotChar uses the same defaults for values never stored.
  store.SetInt(Key(true, "Character", slot), slot == 1 ? 1 : 0);
  store.SetInt(Key(true, "Deco", slot), 0);
  store.SetInt(Key(true, "DecoB", slot), 0);
  store.Save();
  Restart(&UIManager::ZombieUpgradeFailEff);
  // Runs after the writes above, so the saved slots of both sides are selected again once the
  // failed slot has been reset.
  info->SelectSlotChange();
  Play(&SoundManager::UpgradeFailSound);
}
