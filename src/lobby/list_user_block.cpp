/*
 * Builds the block pop-up from the players under L_JoinPlayer and keeps a matching entry list that
 * ties each text to its presence. Block looks the chosen text up in that list, and Toggle flips
 * the player's chat mark and saves the changed block list.
 */
#include "lobby/list_user_block.h"

#include <algorithm>

#include "core/main_manager.h"
#include "match/join_player.h"
#include "profile/info_manager.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"

void ListUserBlock::OnEnable() {
  entries_.clear();
  if (!UP) return;
  UP->Clear();
  UP->AddItem("[b][FFD9FA]" + LangManager::Text("blockchat"));
  MainManager* mm = MainManager::MM();
  if (mm && mm->L_JoinPlayer) {
    for (engine::GameObject* child : mm->L_JoinPlayer->Children()) {
      auto* p = child->GetComponent<JoinPlayer>();
      // The player's own presence is left out, so it cannot be blocked.
      if (!p || !p->pv || p->pv->IsMine()) continue;
      // This exact text, colour tag included, is the key Block searches for, so the pop-up and the
      // entry must share it.
      Entry e{std::string(p->ChatBlock ? "[FF0000]" : "[FFFFFF]") + widgets::EscapeMarkup(p->PlayerName), p};
      UP->AddItem(e.text);
      entries_.push_back(std::move(e));
    }
  }
  UP->Open();
}

void ListUserBlock::Block(const std::string& name) {
  auto chosen = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == name; });
  // The heading has no entry and matches nothing; a presence that is gone since the list was built
  // is skipped.
  if (chosen != entries_.end() && chosen->presence) Toggle(*chosen->presence);
  entries_.clear();
  gameObject().SetActive(false);
}

void ListUserBlock::Toggle(JoinPlayer& presence) {
  MainManager* mm = MainManager::MM();
  InfoManager* info = mm ? mm->Info.Get() : nullptr;
  UIManager* ui = mm ? mm->UI.Get() : nullptr;
  // Checked before the flip, so the mark does not change without the saved list.
  if (!info) return;
  const std::string& player = presence.PlayerName;
  std::string shown = widgets::EscapeMarkup(player);
  std::vector<std::string>& list = info->BlockList;
  presence.ChatBlock = !presence.ChatBlock;
  if (!presence.ChatBlock) {
    if (ui) ui->SystemMessageChat("[FAED7D]" + shown + " Chat ON");
    if (auto it = std::find(list.begin(), list.end(), player); it != list.end()) list.erase(it);
  } else {
    if (ui) ui->SystemMessageChat("[FFC19E]" + shown + " Chat OFF");
    // With 16 names stored, the oldest makes room for the new one at the end.
    if (list.size() >= kMaxBlocked) list.erase(list.begin());
    list.push_back(player);
  }
  info->SaveBlockList();
}

std::vector<std::string> ListUserBlock::getSplit(const std::string& s) { return InfoManager::getSplit(s); }

const engine::MethodTable& ListUserBlock::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<ListUserBlock>().Add("Block", &ListUserBlock::Block);
  return table;
}
