// The match on this client: name tags, the play button, the bots-only check and the reset.
#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "match/game_manager.h"
#include "match/game_phases.h"
#include "match/join_player.h"
#include "platform/network.h"
#include "profile/info_manager.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"
#include "world/item_manager.h"

using match::Avatars;
using match::Children;
using match::Hub;

namespace {

constexpr int kNoSkinDialogWidth = 600;
constexpr int kNoSkinDialogHeight = 300;

void DestroyAll(const engine::Ref<engine::GameObject>& container) {
  if (!container) return;
  for (engine::GameObject* child : container->Children()) engine::Destroy(child);
}

}  // namespace

// A Human viewer sees only the survivors' tags and a Zombie viewer only the zombies'. None, as
// passed by LeaveMatch and the end phase, shows both sides.
void GameManager::setPlayersNameView(PlayerTeam viewer, bool end) {
  MainManager* mm = Hub();
  if (!mm) return;
  for (Player_Controller* avatar : Avatars(mm->L_Human)) avatar->setNameView(viewer != PlayerTeam::Zombie, end);
  for (Player_Controller* avatar : Avatars(mm->L_Zombie)) avatar->setNameView(viewer != PlayerTeam::Human, end);
}

void GameManager::JoinGame() {
  MainManager* mm = Hub();
  if (!mm || !mm->Info) return;
  InfoManager& info = *mm->Info;
  // Slot value 0 means no skin is chosen. Both sides are checked because the draw can put the
  // player on either one, and the dialog's return leaves the match state untouched.
  if (info.getSlotChar(info.CurruntZombieSkinSlot, true) == 0 ||
      info.getSlotChar(info.CurruntHumanSkinSlot, false) == 0) {
    if (mm->UI) mm->UI->TextBoxB1(kNoSkinDialogWidth, kNoSkinDialogHeight, LangManager::Text("not_skin"));
    return;
  }
  inGame = true;
  if (mm->Controll) mm->Controll->setJoystic(2);
  if (mm->UI) mm->UI->inGame();
  network::Client* net = network::Current();
  bool master = net && net->IsMasterClient();
  // Only the master goes on to stop the round, and only while no user has a presence object. A
  // wait phase is left to run, since the sides are drawn at its end.
  if (!master || !CheckAllAI() || Children(mm->L_JoinPlayer) != 0) return;
  // A round of bots only is running: it stops, and the next wait has the player in it.
  if (GameStart)
    match::DestroyThroughNetwork(&GameStart->gameObject());
  else if (GameReady)
    match::DestroyThroughNetwork(GameReady.Get());
}

bool GameManager::CheckAllAI() const {
  MainManager* mm = Hub();
  if (!mm) return true;
  for (const auto* side : {&mm->L_Human, &mm->L_Zombie})
    for (Player_Controller* avatar : Avatars(*side))
      if (!avatar->AI) return false;
  // A match without avatars counts as all bots, so JoinGame can also stop an empty ready or play
  // phase.
  return true;
}

// GameWait::Awake calls this at each new wait, so nothing of the last round carries over. The
// flags and sides come before the hub check and are reset even when there is no hub.
void GameManager::gameClear() {
  _restart = false;
  a60sec = false;
  GameJoinAlert = false;
  GameTeam = PlayerTeam::None;
  inGameTeam = PlayerTeam::None;
  MainManager* mm = Hub();
  if (!mm) return;
  ControllManager* controll = mm->Controll.Get();
  if (controll && controll->ActionCounter) controll->ActionCounter->SetActive(false);
  if (controll && controll->PC) match::DestroyThroughNetwork(controll->PC.Get());
  if (controll) controll->setJoystic(joinPlayer ? 2 : 3);
  // The camera height is 3 units per floor less 9: a Map_Vertical_Count of 10 gives 10 * 3 - 9 =
  // 21.
  if (mm->Camera) {
    mm->Camera->gameObject().SetPosition(
        {0, static_cast<float>(StaticManager::Map_Vertical_Count * 3 - 9), -mm->Camera->specterfar});
  }
  _endtype = static_cast<int>(EndType::None);
  DestroyAll(mm->L_Item);
  DestroyAll(mm->L_ZombieItem);
  DestroyAll(mm->L_ActiveItem);

  network::Client* net = network::Current();
  bool offline = net && net->OfflineMode();
  bool master = net && net->IsMasterClient();
  for (const auto* side : {&mm->L_Human, &mm->L_Zombie}) {
    for (Player_Controller* avatar : Avatars(*side)) {
      if (avatar->_mine && !avatar->AI) continue;  // the local avatar, gone above
      // Bots owned by this client: offline they are destroyed directly, online only the master
      // removes them, through the network.
      if (avatar->_mine) {
        if (offline)
          engine::Destroy(&avatar->gameObject());
        else if (master)
          match::DestroyThroughNetwork(&avatar->gameObject());
        continue;
      }
      // Out of the counts at once; its owner destroys it.
      if (mm->L_PlayerGC) avatar->gameObject().SetParent(mm->L_PlayerGC.Get());
    }
  }
  if (mm->Item) mm->Item->ClearItem();
}
