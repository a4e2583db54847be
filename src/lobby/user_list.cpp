/*
 * Builds the player list as one marked-up string and puts it on the label whenever a countdown run
 * in fixed steps has expired. The Userlist switch picks one of two builders, and both return an
 * empty string when there is nothing to show, which empties the label. Only the joined-players
 * builder touches the background.
 */
#include "lobby/user_list.h"

#include <vector>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "match/join_player.h"
#include "text/lang_manager.h"

namespace {

std::string Footer(size_t count) { return "\n[b][B2EBF4]-  " + std::to_string(count) + "  -"; }

// A side's heading and its avatars' names (already shown literally), bots marked.
std::string Side(const char* key, const std::vector<Player_Controller*>& avatars) {
  std::string text = LangManager::Text(key) + "\n[FFFFFF]";
  for (Player_Controller* avatar : avatars) text += avatar->PlayerName + (avatar->AI ? "(AI)" : "") + "\n";
  return text;
}

}  // namespace

// The step that brings the countdown to zero or below still returns; the refresh comes one step
// later.
void UserList::FixedUpdate() {
  if (time > 0) {
    time -= static_cast<float>(engine::World::kFixedDeltaTime);
    return;
  }
  time = kRefreshSeconds;
  std::string text = Userlist ? JoinedPlayers() : Sides();
  if (label) label->SetText(text);
}

std::string UserList::JoinedPlayers() {
  if (ListBack) ListBack->SetActive(true);
  MainManager* mm = MainManager::MM();
  std::vector<JoinPlayer*> presences;
  if (mm && mm->L_JoinPlayer)
    for (engine::GameObject* child : mm->L_JoinPlayer->Children())
      if (auto* p = child->GetComponent<JoinPlayer>()) presences.push_back(p);
  // With the default of 7, six presences hide the background and give an empty text, while seven
  // are listed.
  if (static_cast<int>(presences.size()) < UserlistUserView) {
    if (ListBack) ListBack->SetActive(false);
    return {};
  }
  std::string text;
  for (JoinPlayer* p : presences) {
    bool own = p->pv && p->pv->IsMine();
    // The own line is tested first, so it stays green even with ChatBlock set.
    text += own ? "[B7F0B1]" : p->ChatBlock ? "[FF0000]" : "[FFFFFF]";
    text += "[FF]" + widgets::EscapeMarkup(p->PlayerName) + " [CC](Lv." + std::to_string(p->PlayerLevel) + ")\n";
  }
  return text + Footer(presences.size());
}

std::string UserList::Sides() {
  MainManager* mm = MainManager::MM();
  // Without a MainManager there are no sides to read, so the label is emptied.
  if (!mm) return {};
  std::vector<Player_Controller*> humans = match::Avatars(mm->L_Human), zombies = match::Avatars(mm->L_Zombie);
  size_t count = humans.size() + zombies.size();
  if (count == 0) return {};
  std::string text;
  if (!zombies.empty()) text += Side("team_zombie", zombies);
  text += "\n";
  if (!humans.empty()) text += Side("team_human", humans);
  return text + Footer(count);
}
