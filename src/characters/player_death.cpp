// The avatar's death on its owner: parking, the call to every client, the survival reward,
// the local player's spectator view and the destruction 3 s later.
#include "characters/alert_lines.h"
#include "characters/combat_rules.h"
#include "characters/player_controller.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "match/game_phases.h"
#include "match/match_hub.h"
#include "match/round_rules.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kSurviveLineSeconds = 3.7f;
constexpr float kSpectatorLineSeconds = 6;
constexpr int kSpectatorControls = 2;
constexpr int kDestroyOnCall = 2;  // the third call, 3 s after the death

void ParkDead(engine::GameObject& avatar) {
  MainManager* mm = match::Hub();
  if (mm && mm->L_PlayerGC) avatar.SetParent(mm->L_PlayerGC.Get());
}

void ShowFinishingPlace() {
  int place = match::Children(MainManager::Get(&MainManager::L_Human));
  std::string line = text::Format(LangManager::Text("survive"), std::to_string(place),
                                  LangManager::Text(combat_rules::PlaceKey(place)));
  ShowAlert(&UIManager::AlertText, line, kSurviveLineSeconds);
}

// Paid once the survivor lasted 20 s of play; nothing once the play phase is gone.
void PaySurvival(engine::GameObject& avatar) {
  GameManager* game = CurrentGame();
  GameStart* play = game ? game->GameStart.Get() : nullptr;
  if (!play || game->GameTime > round_rules::kSurvivorBonusLastClock) return;
  int users = round_rules::ClampUsers(play->Start_User_Count);
  float ratio = round_rules::ClampZHratio(play->ZHratio);
  game->UIReward(&avatar, round_rules::SurvivorCoin(game->GameTime, users, ratio),
                 round_rules::SurvivorExp(game->GameTime, users, ratio));
}

void BecomeSpectator() {
  MainManager* mm = match::Hub();
  if (!mm) return;
  if (mm->Game) {
    mm->Game->GameTeam = PlayerTeam::Dead;
    mm->Game->setPlayersNameView(PlayerTeam::Dead, false);
  }
  if (mm->Controll) {
    mm->Controll->PC.Reset();
    mm->Controll->inGameSpecter = true;
    mm->Controll->setJoystic(kSpectatorControls);
  }
  ShowAlert(&UIManager::AlertText2, LangManager::Text("game_specter"), kSpectatorLineSeconds);
}

}  // namespace

void Player_Controller::Dead(const std::string& killname, int killid) {
  if (ani && !ani->GetBool("Alive")) ParkDead(gameObject());
  if (!Alive) return;  // an avatar dies once
  bool survivor = LocalPlayers() && _team == PlayerTeam::Human;
  if (survivor) ShowFinishingPlace();
  Alive = false;
  if (ani) ani->SetBool("Alive", false);
  ParkDead(gameObject());
  match::RoundLog(engine::Concat("avatar ", PlayerName, " died", killid < 0 ? "" : " by " + killname));
  if (pv) pv->Rpc("DeadRPC", network::Target::All, engine::Args{engine::Value(engine::ValueList{killname, killid})});
  InvokeRepeating("DeadRepeating", 1, 1);
  if (AI) return;
  if (survivor) PaySurvival(gameObject());
  BecomeSpectator();
}

void Player_Controller::DeadRepeating() {
  if (deadcount++ < kDestroyOnCall) return;
  // Whoever owns the avatar now: a bot's count-down carries on under the next master.
  if (!(pv && pv->IsMine())) return;
  if (!AI) {
    if (auto* controll = MainManager::Get(&MainManager::Controll)) controll->inGameSpecter = true;
  }
  match::DestroyThroughNetwork(&gameObject());
}
