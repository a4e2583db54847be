#pragma once
// The avatar's client with a play phase, the round's draws scripted, and the lines the alert
// lines have shown or hold.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/match_hub.h"
#include "controls/controll_manager.h"
#include "match/game_phases.h"
#include "match/scripted_random.h"
#include "profile/info_manager.h"
#include "support/game/avatar_world.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

namespace avatar_test {

class CombatWorld : public AvatarWorld {
 protected:
  void StartPlay(int users = 10, int zombies = 1, int survivors = 3) {
    net().InstantiateRoomObject(GameManager::kStartPath, {}, {}, 0,
                                {static_cast<int>(net().Time()), users, zombies, survivors});
    Frames(1);
    ASSERT_TRUE(game().GameStart);
  }
  void EndPlay() {
    engine::Destroy(&game().GameStart->gameObject());
    Frames(1);
  }
  // The local player's avatar, as the round's join makes it.
  Player_Controller& LocalPlayer(const Creation& c, engine::Vec3 at = {}) {
    Player_Controller& pc = Create(c, at);
    hub()->Controll->PC = &pc.gameObject();
    game().inGameTeam = c.zombie ? PlayerTeam::Zombie : PlayerTeam::Human;
    return pc;
  }
  int ViewId(const Player_Controller& pc) const { return pc.pv->ViewId(); }
  engine::CallInfo From(int actor) const { return {actor, 0}; }
  engine::CallInfo FromHere() { return From(net().LocalActorNumber()); }
  // A "Deal" on the victim in the name of the attacker, as the attacker's owner sends it.
  bool Deal(Player_Controller& victim, const Player_Controller& attacker, int addpow, const engine::CallInfo& from) {
    return victim.CallMethod("Deal", {attacker.PlayerName, ViewId(attacker), addpow}, from);
  }
  // The one argument of "DeadRPC": [killer name, killer id].
  static engine::Args DeadArgs(const std::string& name, int id) {
    return engine::Args{engine::Value(engine::ValueList{name, id})};
  }
  void Roll(std::vector<match_test::ScriptedRandom::Draw> draws) {
    scripted_ = std::make_unique<match_test::ScriptedRandom>(draws);
    game().ScriptRandom(scripted_.get());
  }
  int Gold() { return hub()->Info->getGold(); }

  // Every text a line has shown since the test began or still holds, in order.
  std::vector<std::string> Lines(engine::Ref<UI_AlertText> UIManager::*line) {
    RecordLines();
    UI_AlertText& alert = *(hub()->UI.Get()->*line);
    std::vector<std::string> out = shown_[&alert];
    for (const auto& e : alert.Q) out.push_back(e.text);
    return out;
  }
  // Records what each alert line shows, frame by frame (call before the lines are used).
  void WatchLines() {
    for (auto line : {&UIManager::AlertText, &UIManager::AlertText2, &UIManager::TopInfoText}) {
      UI_AlertText* alert = (hub()->UI.Get()->*line).Get();
      if (alert && alert->UL) watched_.push_back(alert);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->Step(kFrame);
      RecordLines();
    }
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  void RecordLines() {
    for (UI_AlertText* alert : watched_) {
      const std::string& now = alert->UL->Text();
      auto& seen = shown_[alert];
      if (!now.empty() && now != " " && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
  }
  std::string Text(const std::string& key) { return hub()->Lang->getLang(key); }

  std::unique_ptr<match_test::ScriptedRandom> scripted_;
  std::vector<UI_AlertText*> watched_;
  std::map<UI_AlertText*, std::vector<std::string>> shown_;
};

}  // namespace avatar_test
