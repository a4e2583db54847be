/*
 * Puts a user's presence object under the hub's container and lets the master's side order and the
 * chat reach that user through it. Awake fills the name, level and block flag from the creation
 * data, and the chat handlers read them later. PlayerCreate acts on the owner alone: it turns the
 * loadout held by InfoManager into an avatar and stores that avatar in Controll->PC, which also
 * bars a second one. Remote callers find the handlers by the names registered in Methods.
 */
#include "match/join_player.h"

#include <algorithm>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/main_manager.h"
#include "match/chat_line.h"
#include "match/game_manager.h"
#include "profile/info_manager.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kSecretCharge = 20;

// Survivors pay for secret mode each round; a player who cannot pay the whole price is
// switched back quietly, so the charge never takes gold below zero.
bool ChargeSecretMode(GameManager& game, InfoManager& info) {
  // With 19 gold the mode goes off and nothing is taken; with exactly 20 the charge goes through
  // and leaves 0.
  if (game.inSecret && info.getGold() < kSecretCharge) {
    game.inSecret = false;
    if (UIManager* ui = match::Interface(); ui && ui->SecretToggle) ui->SecretToggle->SetValue(false);
  }
  if (game.inSecret) info.addGold(-kSecretCharge);
  return game.inSecret;
}

}  // namespace

void JoinPlayer::Awake() {
  pv = gameObject().GetComponent<network::NetworkView>();
  MainManager* mm = match::Hub();
  if (mm && mm->L_JoinPlayer) gameObject().SetParent(mm->L_JoinPlayer.Get());
  // Without a view, d binds to an empty temporary that lives as long as the reference, so the size
  // checks below fall back to defaults.
  const network::CreationData& d = pv ? pv->InstantiationData() : network::CreationData{};
  PlayerName = d.size() > 0 ? d[0].AsString() : std::string();
  PlayerLevel = d.size() > 1 ? std::max(d[1].AsInt(), 0) : 0;
  // The local user's own presence skips the lookup, so a block list holding the user's own name
  // does not mute it.
  if (pv && !pv->IsMine() && mm && mm->Info) {
    const auto& blocked = mm->Info->BlockList;
    ChatBlock = std::find(blocked.begin(), blocked.end(), PlayerName) != blocked.end();
  }
}

void JoinPlayer::Start() {
  // The announcement goes through the view, which takes calls once its creation is over.
  MainManager* mm = match::Hub();
  GameManager* game = mm ? mm->Game.Get() : nullptr;
  if (!pv || !pv->IsMine()) return;
  if (game && !game->GameJoinAlert) {
    game->GameJoinAlert = true;
    pv->Rpc("ChatReciveJoin", network::Target::All, {mm->Info ? mm->Info->PlayerName : PlayerName});
  }
  // Independent of the announcement above: a user already announced still gets the notice when a
  // round is running.
  if (game && (game->GameReady || game->GameStart)) {
    if (UIManager* ui = match::Interface()) match::Alert(ui->AlertText2, "game_specter2", kSpectatorAlertSeconds);
  }
}

void JoinPlayer::PlayerCreate(bool zombie, const engine::CallInfo& info) {
  MainManager* mm = match::Hub();
  network::Client* net = network::Current();
  // Clients that do not own the presence leave before the sender check, so a refused order is
  // logged on the owner alone.
  if (!pv || !pv->IsMine() || !mm || !net) return;
  if (!network::SentByMaster(info)) {
    engine::LogError("round: refused \"PlayerCreate\" from actor ", info.sender, ", not the master");
    return;
  }
  // A second spawn order would leave the first avatar behind, counted in every later round.
  if (mm->Controll && mm->Controll->PC) return;
  GameManager* game = mm->Game.Get();
  InfoManager* infoManager = mm->Info.Get();
  if (!game || !infoManager) return;
  int slot = zombie ? infoManager->CurruntZombieSkinSlot : infoManager->CurruntHumanSkinSlot;
  // The side is tested first, so a zombie never reaches the charge and keeps both its gold and its
  // secret setting.
  bool secret = !zombie && ChargeSecretMode(*game, *infoManager);
  // These values are read back by position: adding, dropping or moving one changes what the
  // avatar's creation step receives.
  network::CreationData data{zombie,
                             false,
                             infoManager->PlayerName,
                             infoManager->getSlotChar(slot, zombie),
                             infoManager->getSlotDeco(slot, zombie),
                             infoManager->getSlotDecoB(slot, zombie),
                             infoManager->getSlotGrade(slot, zombie),
                             infoManager->getLevel(),
                             secret};
  engine::GameObject* avatar =
      net->Instantiate(zombie ? Player_Controller::kZombiePath : Player_Controller::kHumanPath, game->getSpwanPoint(),
                       engine::Quat::Euler(0, 180, 0), 0, std::move(data));
  // PC stays unset when no avatar came about, so the guard above lets a later order through.
  if (!avatar) return;
  if (mm->Controll) mm->Controll->PC = avatar;
  if (mm->Camera) mm->Camera->Target = avatar;
}

void JoinPlayer::ChatRecive(const std::string& s, int, const engine::CallInfo& info) { chat::Receive(*this, s, info); }

void JoinPlayer::ChatReciveJoin(const std::string&, const engine::CallInfo& info) {
  // The name comes from the presence's creation values: a join line cannot name anyone else.
  bool own = info.sender == 0 || (pv && !pv->IsRoomObject() && info.sender == pv->OwnerActor());
  if (!own || ChatBlock) return;
  MainManager* mm = match::Hub();
  UIManager* ui = match::Interface();
  if (ui && ui->Chat)
    ui->Chat->Add(text::Format(LangManager::Text("game_join_alret"), widgets::EscapeMarkup(PlayerName)));
  // Does not depend on the chat panel: the sound plays even when there is no panel to take the
  // line.
  if (mm && mm->Sound) mm->Sound->PlayAudio(mm->Sound->ChatSound);
}

const engine::MethodTable& JoinPlayer::Methods() const {
  // Built once, on the first call. The strings are the names that go over the network, so renaming
  // "ChatReciveJoin" here alone would cut off the call made in Start.
  static const engine::MethodTable table = engine::MethodTable::Of<JoinPlayer>()
                                               .Add("PlayerCreate", &JoinPlayer::PlayerCreate)
                                               .Add("ChatRecive", &JoinPlayer::ChatRecive)
                                               .Add("ChatReciveJoin", &JoinPlayer::ChatReciveJoin);
  return table;
}

void RegisterJoinPlayerResource(engine::World& world) {
  // The view is added first because JoinPlayer::Awake looks it up once and keeps the result.
  world.RegisterPrefab(GameManager::kJoinPlayerPath, [](engine::GameObject& root) {
    root.AddComponent<network::NetworkView>();
    root.AddComponent<JoinPlayer>();
  });
}
