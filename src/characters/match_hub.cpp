/*
 * Gives other code short, null-tolerant ways to reach the main manager, the interface, the side
 * containers and the network client. Where one of these is absent, the helpers return null, zero,
 * false or an empty list, or do nothing, so callers need no check before the call.
 */
#include "characters/match_hub.h"

#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "platform/network.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

namespace match {

MainManager* Hub() { return MainManager::MM(); }

UIManager* Interface() { return MainManager::Get(&MainManager::UI); }

int Children(const engine::Ref<engine::GameObject>& container) {
  return container ? static_cast<int>(container->ChildCount()) : 0;
}

std::vector<Player_Controller*> Avatars(const engine::Ref<engine::GameObject>& side) {
  std::vector<Player_Controller*> out;
  if (!side) return out;
  // Looks at direct children only and skips those without a Player_Controller. The result holds
  // plain pointers, so it must not be kept beyond the life of the avatars.
  for (engine::GameObject* child : side->Children())
    if (auto* avatar = child->GetComponent<Player_Controller>()) out.push_back(avatar);
  return out;
}

void Alert(const engine::Ref<UI_AlertText>& line, const std::string& key, float seconds) {
  if (line) line->addText(LangManager::Text(key), seconds);
}

bool DestroyThroughNetwork(engine::GameObject* object) {
  network::Client* net = network::Current();
  return object && net && net->Destroy(object);
}

int NetworkSeconds() {
  network::Client* net = network::Current();
  // The cast drops the fraction, so 12.9 gives 12; without a client the time reads 0.
  return net ? static_cast<int>(net->Time()) : 0;
}

void RoundLog(const std::string& text) { engine::LogInfo("round: ", text); }

}  // namespace match
