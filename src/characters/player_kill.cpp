// What every client learns of a death ("DeadRPC"), the killer's credit and the kill lines.
#include "characters/alert_lines.h"
#include "characters/combat_resources.h"
#include "characters/combat_rules.h"
#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "core/main_manager.h"
#include "core/round_state.h"
#include "platform/widgets.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/name_text_3d.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kDeathLineSeconds = 4;
constexpr float kZombieSpeedUp = 5.5f;

int ViewIdOf(const engine::GameObject* avatar) {
  auto* view = avatar ? avatar->GetComponent<network::NetworkView>() : nullptr;
  return view ? view->ViewId() : 0;
}

Player_Controller* LocalAvatar() {
  LocalControls* controls = CurrentControls();
  engine::GameObject* avatar = controls ? controls->LocalAvatar() : nullptr;
  return avatar ? avatar->GetComponent<Player_Controller>() : nullptr;
}

// The killer's name as this client knows it; the sent one (made inert) when its avatar is gone.
std::string KillerName(int killid, const std::string& sent) {
  network::Client* net = network::Current();
  network::NetworkView* view = net && killid > 0 ? net->FindView(killid) : nullptr;
  auto* killer = view ? view->gameObject().GetComponent<Player_Controller>() : nullptr;
  return killer ? killer->PlayerName : widgets::EscapeMarkup(sent);
}

// The local player's zombie killed the avatar: the reward, 8 health, the kill line from the
// second kill on and the speed-up.
void CreditKill(Player_Controller& killer, const RoundState::PlayFigures& play) {
  ++killer.Kill;
  combat_rules::Reward reward = combat_rules::KillReward(killer.Kill, play.HZratio, play.users);
  if (RoundState* round = CurrentRound()) round->Reward(&killer.gameObject(), reward.coin, reward.exp, "kill");
  if (killer.HP) killer.HP->addHP(combat_rules::kKillHeal, true);
  match::RoundLog(engine::Concat("kill ", killer.Kill, " of ", killer.PlayerName));
  if (killer.pv && killer.Kill > 1) {
    // Built in place: a braced temporary makes the optimiser warn about the value's other kinds.
    engine::Args count;
    count.emplace_back(killer.Kill);
    killer.pv->Rpc("KillAlert", network::Target::All, count);
  }
  if (killer.pv) killer.pv->Rpc("SpeedUpEffect", network::Target::All);
  if (LocalControls* controls = CurrentControls()) controls->SpeedUpZombie(kZombieSpeedUp);
}

}  // namespace

void Player_Controller::DeadRPC(const engine::ValueList& o, const engine::CallInfo& info) {
  if (!SentByOwner(info, "DeadRPC")) return;
  RoundState* round = CurrentRound();
  std::optional<RoundState::PlayFigures> play = round ? round->Play() : std::nullopt;
  const std::string* killname = o.size() == 2 ? o[0].Get<std::string>() : nullptr;
  const int* killid = o.size() == 2 ? o[1].Get<int>() : nullptr;
  if (!killname || !killid || deathShown_) return;
  deathShown_ = true;  // one death, one credit, whatever its owner sends
  // A death that lands just after play ended (a collision at time-over) still leaves the
  // living here; only the kill reward belongs to play.
  if (MainManager* mm = match::Hub(); mm && mm->L_PlayerGC) gameObject().SetParent(mm->L_PlayerGC.Get());
  if (NameText) NameText->Show(true);
  std::string killer = KillerName(*killid, *killname);
  if (LocalPlayers()) return ShowDeathLines(killer, *killid);
  if (AI && _mine && ani) ani->SetBool("Alive", false);
  // A bot's count-down runs on every client, so that the next master finishes it.
  if (AI && !_mine && !IsInvoking("DeadRepeating")) InvokeRepeating("DeadRepeating", 1, 1);
  Player_Controller* mine = LocalAvatar();
  if (play && mine && mine != this && mine->_team == PlayerTeam::Zombie && ViewIdOf(&mine->gameObject()) == *killid &&
      round->EnteredSide() == PlayerTeam::Zombie)
    CreditKill(*mine, *play);
  if (*killid < 0) return;
  std::string line = *killid == ViewIdOf(&gameObject())
                         ? text::Format(LangManager::Text("game_another_death_self"), PlayerName)
                         : text::Format(LangManager::Text("game_another_death_zombie"), PlayerName, killer);
  ShowAlert(&UIManager::TopInfoText, line, kDeathLineSeconds);
}

void Player_Controller::ShowDeathLines(const std::string& killname, int killid) {
  const char* key = killid < 0                          ? "game_death_?"
                    : killid == ViewIdOf(&gameObject()) ? "game_death_self"
                                                        : "game_death_zombie";
  ShowAlert(&UIManager::AlertText2, text::Format(LangManager::Text(key), killname), kDeathLineSeconds);
}

void Player_Controller::KillAlert(int kill, const engine::CallInfo& info) {
  if (!SentByOwner(info, "KillAlert") || !PlayPhaseRunning()) return;
  std::string line =
      text::Format(LangManager::Text("tuser"), PlayerName) + LangManager::Text(combat_rules::StreakKey(kill));
  ShowAlert(&UIManager::TopInfoText, line, kDeathLineSeconds);
}

void Player_Controller::SpeedUpEffect(const engine::CallInfo& info) {
  if (!SentByOwner(info, "SpeedUpEffect") || !PlayPhaseRunning()) return;
  if (const engine::Prefab* effect = world().LoadPrefab(kZombieSpeedUpEffectPath))
    world().Instantiate(*effect, &gameObject());
}
