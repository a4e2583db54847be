// The timed heals: the item is spent at the start, the health comes when the action counter
// has run out, and a counter switched off early (the match reset) gives nothing.
#include "characters/match_hub.h"
#include "controls/action_sounds.h"
#include "controls/avatar_parts.h"
#include "controls/controll_manager.h"
#include "controls/ui_action_counter.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "world/item_manager.h"

namespace {

constexpr int kHealHP = 50;
constexpr float kAlertSeconds = 2;

void SetAnimatorBool(const Player_Controller& pc, const char* name, bool on) {
  if (animation::Animator* ani = controls::AnimatorOf(pc)) ani->SetBool(name, on);
}

}  // namespace

// Takes a text key, not the text itself; without a UI the message is dropped.
void ControllManager::Alert(const char* key) {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (ui && ui->AlertText2) ui->AlertText2->addText(LangManager::Text(key), kAlertSeconds);
}

void ControllManager::Heal(int itemslot) { StartHeal(itemslot, false); }

void ControllManager::Heal2(int itemslot) { StartHeal(itemslot, true); }

// Shared start of both heals. ActionRunning reads the counter object's active state, so switching
// it on bars items, jumps and a second heal until it is switched off again.
void ControllManager::StartHeal(int itemslot, bool strong) {
  if (ActionRunning()) {
    Alert("another_action");
    return;
  }
  Player_Controller* pc = Avatar();
  if (pc) SetAnimatorBool(*pc, strong ? "Heal2" : "Heal", true);
  auto* counter = ActionCounter ? ActionCounter->GetComponent<UI_ActionCounter>() : nullptr;
  if (ActionCounter) ActionCounter->SetActive(true);
  if (counter && strong) counter->SetActionHeal2(StaticManager::Heal2Time);
  if (counter && !strong) counter->SetActionHeal(StaticManager::HealTime);
  if (ItemManager* items = MainManager::Get(&MainManager::Item)) items->useItem(itemslot);
  controls::PlayActionSound(&SoundManager::ItemuseSound);
}

void ControllManager::HealEnd() { EndHeal(false); }

void ControllManager::Heal2End() { EndHeal(true); }

// The plain heal adds 50 HP and logs the change; the strong one leaves the result to setHeal2. If
// the avatar is gone by now, nobody is healed and no sound plays.
void ControllManager::EndHeal(bool strong) {
  Player_Controller* pc = Avatar();
  if (pc) {
    SetAnimatorBool(*pc, strong ? "Heal2" : "Heal", false);
    if (pc->HP && strong) pc->HP->setHeal2();
    if (pc->HP && !strong) {
      // Read before addHP changes it, so that the log can show both values.
      int before = pc->HP->HP;
      int after = pc->HP->addHP(kHealHP, true);
      match::RoundLog(engine::Concat("heal of ", pc->PlayerName, ": HP ", before, " -> ", after));
    }
  }
  // Done without an avatar too: left on, the counter would keep ActionRunning true and block later
  // actions.
  if (ActionCounter) ActionCounter->SetActive(false);
  if (pc) controls::PlayActionSound(&SoundManager::HealEndSound);
}
