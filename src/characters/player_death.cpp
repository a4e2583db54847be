// The avatar's death on its owner: parking, the call to every client, the survival reward,
// the local player's spectator view and the destruction 3 s later.
#include "characters/alert_lines.h"
#include "characters/combat_rules.h"
#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "core/round_rules.h"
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
  RoundState* round = CurrentRound();
  std::optional<RoundState::PlayFigures> play = round ? round->Play() : std::nullopt;
  if (!play || round->Clock() > round_rules::kSurvivorBonusLastClock) return;
  int users = round_rules::ClampUsers(play->users);
  float ratio = round_rules::ClampZHratio(play->ZHratio);
  round->Reward(&avatar, round_rules::SurvivorCoin(round->Clock(), users, ratio),
                round_rules::SurvivorExp(round->Clock(), users, ratio), "survival");
}

void BecomeSpectator() {
  MainManager* mm = match::Hub();
  if (!mm) return;
  if (RoundState* round = CurrentRound()) {
    round->SetLocalSide(PlayerTeam::Dead);
    round->ShowNameTags(PlayerTeam::Dead, false);
  }
  if (LocalControls* controls = CurrentControls()) {
    controls->ForgetLocalAvatar();
    controls->WatchAsSpectator();
    controls->ShowJoystick(kSpectatorControls);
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
    if (LocalControls* controls = CurrentControls()) controls->WatchAsSpectator();
  }
  match::DestroyThroughNetwork(&gameObject());
}
