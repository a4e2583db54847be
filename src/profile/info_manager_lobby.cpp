// The profile in the lobby: loading it at start-up, selecting the saved slots, and the
// widgets that show gold, level and experience.
#include <cstdint>

#include "core/main_manager.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

namespace {

bool HoldsMarkupBracket(const std::string& name) { return name.find_first_of("[]") != std::string::npos; }

UIManager* Interface() { return MainManager::Get(&MainManager::UI); }

}  // namespace

void InfoManager::LoadInfo() {
  // Markup in a name would colour it for everyone; the nickname rules refuse both brackets.
  if (HoldsMarkupBracket(Prefs().GetString("Name", " "))) {
    // Gives a name such as "48213Nick": no bracket is left, so the next start does not repair it
    // again.
    int r = world().Rng().Range(10000, 99999);
    Prefs().SetString("Name", std::to_string(r) + "Nick");
    Prefs().Save();
  }
  // Read again after the repair, so PlayerName gets the replacement and not the bracketed name.
  PlayerName = Prefs().GetString("Name", " ");
  ShowGold(getGold());
  int level = getLevel();
  // 35 points at level 1 fill 35 / 70 = 0.5 of the bar. nextExp cannot return 0, since no whole
  // level gives level * 20 = -50.
  ShowLevelExp(static_cast<float>(static_cast<double>(getExp()) / nextExp(level)), level);
  Invoke("SelectSlotChange", 0.2);
  if (PlayerName == " ") OpenFirstNicknameWindow();
}

void InfoManager::SelectSlotChange() {
  CharacterManager* characters = MainManager::Get(&MainManager::Char);
  if (!characters) return;
  // The selection is a plain setting, while the slots' contents are encrypted; a profile without a
  // selection gets slot 1 on both sides.
  characters->SelectSlot(PlainStore().GetInt("SelectHumanSlot", 1), false, true);
  characters->SelectSlot(PlainStore().GetInt("SelectZombieSlot", 1), true, true);
}

void InfoManager::ShowGold(int gold) const {
  UIManager* ui = Interface();
  if (!ui) return;
  std::string text = std::to_string(gold);
  // The labels are tested one by one, so a lobby with just one of them still shows the gold.
  if (ui->Info_CoinText) ui->Info_CoinText->SetText(text);
  if (ui->Info_Coin2Text) ui->Info_Coin2Text->SetText(text);
}

void InfoManager::ShowLevelExp(float fill, long long level) const {
  UIManager* ui = Interface();
  if (!ui) return;
  if (ui->Info_LevelExp) ui->Info_LevelExp->SetValue(fill);
  if (ui->Info_LevelText) ui->Info_LevelText->SetText("Lv." + std::to_string(level));
}

void InfoManager::OpenFirstNicknameWindow() const {
  UIManager* ui = Interface();
  if (ui && ui->Window) ui->Window->NickJoin_Open();
}
